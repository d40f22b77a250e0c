/*
 * Builds the reward pop-up and fills it with one reward. Create lays seven full-size panels over
 * each other in one frame and keeps handles to them and their labels in the component. Awake hides
 * every panel, and a Load call then writes its text and turns its own panel on, so Load has to
 * come after Awake. The continue button appears after a delay and starts the slide-out, whose end
 * raises AlertDone for the creator. The second button leads a guest to the profile dialog and goes
 * away once the account is no longer a guest's.
 */
#include "economy/rewards/store_confirmation_alert.h"

#include <optional>
#include <string>

#include "account/player_manager.h"
#include "account/player_profile_alert.h"
#include "animation/pop.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "economy/theme_manager.h"
#include "economy/unlock_text.h"
#include "rules/enums.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/type.h"

namespace {

using Engine::Node;
using Engine::Vec2;
using namespace Widgets;
using Panel = StoreConfirmationAlert::RewardPanel;

// A little larger than the level-up dialog, which it covers.
constexpr Vec2 kFrameSize{900, 720};
constexpr float kPictureSize = 140;
// Both heights are measured from the middle of the panel: the picture sits 50 above it and the
// amount 90 below it.
constexpr float kPictureY = 50;
constexpr float kAmountY = -90;
constexpr float kSpecialColumn = 250;  // between the special offer's three rewards
constexpr float kSpecialPicture = 112;
constexpr char32_t kLockOpenIcon = 0xe898;
constexpr char32_t kMilitaryTechIcon = 0xea3f;

// The picture of each unlock that the special offer can carry, by `UnlockType` value.
constexpr std::array<const char*, StoreConfirmationAlert::kSpecialUnlockCount> kUnlockPictures{
    "Rewards/Expert",  "Rewards/ThreePlayers", "Rewards/Partnership",
    "Rewards/Persian", "Rewards/DealerGambit", "Rewards/Speed"};

// Each panel is stretched over the whole frame, so all of them share the same place and only one
// should be active at a time. The callers add the picture and the amount to the returned node.
Node& RewardPanelNode(Node& frame, std::string name, std::string heading) {
  Node& panel = frame.AddChild(std::move(name));
  panel.Stretch();
  Engine::Text& title =
      NameLabel(panel, "Heading", std::move(heading), TextRole::Title,
                {kFrameSize.x - 2 * DialogLayout::kPadding, 96}, Palette::kTextOnPaper);
  // Anchor and pivot are both at the top middle, so the offset runs from the frame's top edge to
  // the heading's own top edge, and the gap stays the same if the frame height changes.
  title.GetNode().SetAnchors({0.5f, 1}, {0.5f, 1});
  title.GetNode().SetPivot({0.5f, 1});
  title.GetNode().SetAnchoredPosition({0, -DialogLayout::kPadding + 8});
  return panel;
}

Engine::Image& Picture(Node& parent, std::string name, const char* sprite, float size,
                       Vec2 position) {
  Node& node = parent.AddChild(std::move(name));
  node.SetSizeDelta({size, size});
  node.SetAnchoredPosition(position);
  auto& image = node.AddComponent<Engine::Image>();
  image.SetSprite(Engine::Sprite(sprite));
  image.SetRaycastTarget(false);
  return image;
}

// The node is named "Picture", as in the panels with an image; a caller that needs another name
// sets it afterwards, as the special offer does for its star.
Engine::Text& IconPicture(Node& parent, char32_t icon, Engine::Color color, float size,
                          Vec2 position) {
  Engine::Text& text = Icon(parent, "Picture", icon, size, color);
  text.GetNode().SetAnchoredPosition(position);
  return text;
}

// The "0" is a placeholder until a Load call replaces it. The default width suits a panel with one
// amount; the special offer passes its narrower column width.
Engine::Text& Amount(Node& parent, std::string name, TextRole role, Vec2 position,
                     float width = kFrameSize.x - 2 * DialogLayout::kPadding) {
  Engine::Text& text =
      NameLabel(parent, std::move(name), "0", role, {width, 72}, Palette::kTextOnPaper);
  text.GetNode().SetAnchoredPosition(position);
  return text;
}

// The name that the store gives an unlock; the member's name for one that the store does not sell.
std::string UnlockName(Tallowen::UnlockType type) {
  // The title is read through its pointer, so UnlockTextOf has to give an empty string, not null,
  // for a type without store text.
  const char* title = UnlockTextOf(type).title;
  return *title != '\0' ? std::string(title) : std::string(Tallowen::Enums::Name(type));
}

// One panel with a picture over its amount or name.
struct SimplePanel {
  // Both references point to objects that live in the scene tree under the frame; the struct only
  // carries them to the code that stores their handles.
  Node& panel;
  Engine::Text& text;
};

// The Score role is meant for short numbers. Panels that show a name, such as a theme or an
// unlock, pass Heading instead.
SimplePanel AmountPanel(Node& frame, std::string name, std::string heading, const char* sprite,
                        TextRole role = TextRole::Score) {
  Node& panel = RewardPanelNode(frame, std::move(name), std::move(heading));
  Picture(panel, "Picture", sprite, kPictureSize, {0, kPictureY});
  return {panel, Amount(panel, "Amount", role, {0, kAmountY})};
}

SimplePanel IconPanel(Node& frame, std::string name, std::string heading, char32_t icon,
                      Engine::Color color, TextRole role = TextRole::Score) {
  Node& panel = RewardPanelNode(frame, std::move(name), std::move(heading));
  IconPicture(panel, icon, color, kPictureSize + 20, {0, kPictureY});
  return {panel, Amount(panel, "Amount", role, {0, kAmountY})};
}

// Sets out three columns with centres at -250, 0 and 250. Each is 250 - 20 = 230 wide, which
// leaves a gap of 20 between neighbours, and the outer edges at 365 stay inside half the frame
// width of 450.
void BuildSpecialOffer(Node& frame, StoreConfirmationAlert& alert) {
  Node& panel = RewardPanelNode(frame, "SpecialOfferReward", "Special offer");
  const float columnWidth = kSpecialColumn - 20;
  Picture(panel, "CoinsPicture", "Widgets/CoinLarge", kSpecialPicture,
          {-kSpecialColumn, kPictureY});
  alert.textSpecialCoins =
      &Amount(panel, "Coins", TextRole::Heading, {-kSpecialColumn, kAmountY + 20}, columnWidth);
  Engine::Text& star =
      IconPicture(panel, Icons::kStar, Palette::kGold, kSpecialPicture + 16, {0, kPictureY});
  star.GetNode().SetName("JokersPicture");
  alert.textSpecialJokers =
      &Amount(panel, "Jokers", TextRole::Heading, {0, kAmountY + 20}, columnWidth);
  Label(panel, "JokersCaption", "jokers", TextRole::Body, {columnWidth, 40},
        Palette::kTextMutedOnPaper)
      .GetNode()
      .SetAnchoredPosition({0, kAmountY - 30});
  Label(panel, "CoinsCaption", "coins", TextRole::Body, {columnWidth, 40},
        Palette::kTextMutedOnPaper)
      .GetNode()
      .SetAnchoredPosition({-kSpecialColumn, kAmountY - 30});

  // Picture, name and caption of the third column hang under one node, so LoadSpecialOffer can
  // hide the whole column with a single call. The coins and jokers sit directly on the panel and
  // stay visible.
  Node& unlock = panel.AddChild("Unlock");
  unlock.SetSizeDelta({columnWidth, 300});
  unlock.SetAnchoredPosition({kSpecialColumn, 0});
  // The first picture only fills the place until LoadSpecialOffer sets the one that matches the
  // unlock.
  alert.imageSpecialUnlock =
      &Picture(unlock, "Picture", kUnlockPictures[0], kSpecialPicture, {0, kPictureY});
  // The mode's name where the other columns have their amount.
  alert.textSpecialUnlock =
      &Amount(unlock, "Name", TextRole::Heading, {0, kAmountY + 20}, columnWidth);
  Label(unlock, "Caption", "unlocked", TextRole::Body, {columnWidth, 40},
        Palette::kTextMutedOnPaper)
      .GetNode()
      .SetAnchoredPosition({0, kAmountY - 30});
  alert.specialUnlockTransform = &unlock;
  // The sprites keep the order of kUnlockPictures, because LoadSpecialOffer uses the unlock's
  // numeric value as the index. A new picture has to go in at the position of its value.
  for (std::size_t i = 0; i < kUnlockPictures.size(); ++i) {
    alert.spritesSpecialUnlock[i] = Engine::Sprite(kUnlockPictures[i]);
  }
  alert.rewardAlerts[static_cast<std::size_t>(Panel::SpecialOffer)] = &panel;
}

void BuildPanels(Node& frame, StoreConfirmationAlert& alert) {
  // Stores the panel under its enum value, where ShowPanel looks it up, and hands back the address
  // of its text for the matching label field.
  auto keep = [&alert](Panel index, const SimplePanel& made) {
    alert.rewardAlerts[static_cast<std::size_t>(index)] = &made.panel;
    return &made.text;
  };
  alert.textCoins =
      keep(Panel::Coins, AmountPanel(frame, "CoinsReward", "Coins", "Widgets/CoinLarge"));
  alert.textChips =
      keep(Panel::Chips, AmountPanel(frame, "ChipsReward", "Chips", "Widgets/ChipLarge"));
  alert.textTheme =
      keep(Panel::Theme, IconPanel(frame, "ThemeReward", "New table theme", Icons::kPalette,
                                   Palette::kCards[3], TextRole::Heading));
  alert.textJokers =
      keep(Panel::Jokers, IconPanel(frame, "JokersReward", "Jokers", Icons::kStar, Palette::kGold));
  BuildSpecialOffer(frame, alert);
  alert.textUnlock = keep(Panel::Unlock, IconPanel(frame, "UnlockReward", "Unlocked", kLockOpenIcon,
                                                   Palette::kCards[0], TextRole::Heading));
  alert.textXp = keep(Panel::Experience, IconPanel(frame, "ExperienceReward", "Experience",
                                                   kMilitaryTechIcon, Palette::kGold));
}

}  // namespace

// The whole template is put together inside the AddChild callback. Awake reads the button and
// panel handles, so they have to be filled before it runs; with empty handles it would leave the
// panels visible.
StoreConfirmationAlert& StoreConfirmationAlert::Create(Engine::Node& parent) {
  StoreConfirmationAlert* made = nullptr;
  parent.AddChild("StoreConfirmationAlert", [&](Node& root) {
    root.Stretch();
    made = &root.AddComponent<StoreConfirmationAlert>();
    Dialog dialog = DialogFrame(root, "Dialog", {}, kFrameSize);
    BuildPanels(dialog.frame, *made);
    // The panels lie under the buttons, which stay on top.
    dialog.buttons.SetAsLastSibling();
    auto buttons = DialogButtons(dialog, {{"Continue", "Continue"}, {"Connect", "Save progress"}});
    made->continueButton = buttons[0];
    made->connectButton = buttons[1];
    // The buttons and the animation are bound through a handle, not a plain pointer to the
    // component.
    const Engine::Handle<StoreConfirmationAlert> target(made);
    buttons[0]->Clicked.Bind(target, &StoreConfirmationAlert::OkSelected);
    buttons[1]->Clicked.Bind(target, &StoreConfirmationAlert::ProfileButtonTapped);

    // OkSelected looks for this Pop on the root node, so it has to be there for the continue
    // button to dismiss the pop-up.
    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(target, &StoreConfirmationAlert::DismissAnimationDone);
  });
  return *made;
}

// Sets the state before any reward is loaded. Running it after a Load call would hide the panel
// that call had just shown.
void StoreConfirmationAlert::Awake() {
  const bool guest = PlayerManager::GetAccountType() == PlayerManager::AccountType::Guest;
  // Only a guest has progress to save to an account, so other players never see this button.
  if (Engine::Button* connect = connectButton.Get()) connect->GetNode().SetActive(guest);
  if (Engine::Button* ok = continueButton.Get()) {
    ok->GetNode().SetActive(false);
    // Alone, the continue button takes the middle of its row.
    if (!guest) ok->GetNode().SetAnchoredPosition({0, ok->GetNode().AnchoredPosition().y});
  }
  for (const auto& panel : rewardAlerts) {
    if (Node* node = panel.Get()) node->SetActive(false);
  }
}

void StoreConfirmationAlert::Start() {
  StartRoutine(ShowContinue());
}

// The wait keeps the player from tapping the pop-up away before the reward has been seen.
// Initialized() turns true only after it, even if the button's handle is empty.
Engine::Routine StoreConfirmationAlert::ShowContinue() {
  co_await Engine::Seconds(kContinueDelaySeconds);
  if (Engine::Button* ok = continueButton.Get()) ok->GetNode().SetActive(true);
  initialized_ = true;
}

// Reads all rewards first and picks the panel afterwards, so the order of the entry does not
// matter. With 500 coins and 20 chips only the coins panel shows; with 0 coins and 20 chips the
// chips panel does. If a type occurs twice, the last amount counts.
void StoreConfirmationAlert::LoadIAP(const Tallowen::InAppPurchase& entry) {
  std::optional<int> coins, chips;
  bool special = false;
  for (const Tallowen::PurchaseReward& reward : entry.rewards) {
    if (reward.type == "coins") {
      coins = reward.amount;
    } else if (reward.type == "chips") {
      chips = reward.amount;
    } else if (reward.type == "special") {
      special = true;
    }
  }
  if (special) {
    LoadSpecialOffer(entry);
  } else if (coins.value_or(0) > 0) {
    // An amount above zero proves that the optional holds a value, so reading it here is valid.
    LoadCoinReward(*coins);
  } else if (chips.value_or(0) > 0) {
    LoadChipReward(*chips);
  }
}

// Fills the columns from the entry's rewards. A column without a matching reward keeps its
// placeholder "0", except the unlock column, which is hidden.
void StoreConfirmationAlert::LoadSpecialOffer(const Tallowen::InAppPurchase& entry) {
  bool mode = false;
  for (const Tallowen::PurchaseReward& reward : entry.rewards) {
    if (reward.type == "coins") {
      SetNumber(textSpecialCoins, reward.amount);
    } else if (reward.type == "jokers") {
      SetNumber(textSpecialJokers, reward.amount);
    } else if (reward.type == "mode") {
      // An unlock outside the six pictures has none to show.
      const auto value = static_cast<int>(CurrencyManager::GetSpecialOfferUnlock());
      // The check protects the sprite array, which has six places. A value of 6, for example,
      // skips the reward before mode is set, so the column stays hidden; a negative value would
      // turn into a huge index in the cast below.
      if (value < 0 || value >= static_cast<int>(kSpecialUnlockCount)) continue;
      mode = true;
      if (Engine::Image* image = imageSpecialUnlock.Get()) {
        image->SetSprite(spritesSpecialUnlock[static_cast<std::size_t>(value)]);
      }
      if (Engine::Text* label = textSpecialUnlock.Get()) {
        // The entry only says that a mode is included; which one it is comes from CurrencyManager.
        label->SetText(UnlockName(CurrencyManager::GetSpecialOfferUnlock()));
      }
    }
  }
  // Set in both directions, so the column is turned off when no mode with a picture was found.
  if (Node* unlock = specialUnlockTransform.Get()) unlock->SetActive(mode);
  ShowPanel(RewardPanel::SpecialOffer);
}

// Like the other Load operations, this writes the text before it shows the panel, and it hides no
// other panel. A second Load call on the same pop-up would leave two panels lying over each other.
void StoreConfirmationAlert::LoadCoinReward(int coins) {
  SetNumber(textCoins, coins);
  ShowPanel(RewardPanel::Coins);
}

void StoreConfirmationAlert::LoadChipReward(int chips) {
  SetNumber(textChips, chips);
  ShowPanel(RewardPanel::Chips);
}

void StoreConfirmationAlert::LoadJokerReward(int jokers) {
  SetNumber(textJokers, jokers);
  ShowPanel(RewardPanel::Jokers);
}

void StoreConfirmationAlert::LoadXP(int experience) {
  SetNumber(textXp, experience);
  ShowPanel(RewardPanel::Experience);
}

// The panel has a fixed lock icon, so any unlock type can be shown here, not just the six that
// have pictures.
void StoreConfirmationAlert::LoadUnlock(Tallowen::UnlockType type) {
  if (Engine::Text* label = textUnlock.Get()) label->SetText(UnlockName(type));
  ShowPanel(RewardPanel::Unlock);
}

void StoreConfirmationAlert::LoadTheme(std::string_view themeId) {
  if (Engine::Text* label = textTheme.Get()) {
    // A theme missing from the table shows its identifier rather than nothing.
    const Tallowen::ThemeConfiguration* theme = ThemeManager::GetConfigurationForTheme(themeId);
    label->SetText(theme != nullptr ? theme->name : std::string(themeId));
  }
  ShowPanel(RewardPanel::Theme);
}

// Only starts the slide-out. AlertDone follows from DismissAnimationDone when the movement ends,
// so the creator does not destroy the node halfway through it.
void StoreConfirmationAlert::OkSelected() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  if (Pop* pop = GetNode().GetComponent<Pop>()) pop->BumpOut();
}

// Opens the profile dialog as a child of this pop-up, which stays open beneath it and keeps
// showing its reward.
void StoreConfirmationAlert::ProfileButtonTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  PlayerProfileAlert& alert = PlayerProfileAlert::Create(GetNode());
  alert.UpdateCurrency(false);
  alert.registrationSource = "StoreConfirmation";
  Engine::Handle<Node> node(&alert.GetNode());
  // The callback runs at some later time, so it holds handles and checks them: either the profile
  // dialog or this pop-up may be gone by then.
  alert.AlertDone.Bind([self = Engine::Handle<StoreConfirmationAlert>(this), node] {
    if (Node* shown = node.Get()) shown->Destroy();
    StoreConfirmationAlert* popUp = self.Get();
    // A player who closed the profile without signing in is still a guest and keeps both buttons
    // as they were.
    if (popUp == nullptr || PlayerManager::GetAccountType() == PlayerManager::AccountType::Guest) {
      return;
    }
    // Brings the row to the state Awake gives a player with an account: no second button, and
    // continue in the middle at its old height.
    if (Engine::Button* connect = popUp->connectButton.Get()) connect->GetNode().SetActive(false);
    if (Engine::Button* ok = popUp->continueButton.Get()) {
      ok->GetNode().SetAnchoredPosition({0, ok->GetNode().AnchoredPosition().y});
    }
  });
}

void StoreConfirmationAlert::DismissAnimationDone() {
  AlertDone.Raise();
}

// Relies on Awake having hidden the panels, since it only turns one on. An empty handle is
// skipped.
void StoreConfirmationAlert::ShowPanel(RewardPanel panel) {
  if (Node* node = rewardAlerts[static_cast<std::size_t>(panel)].Get()) node->SetActive(true);
}

// Writes plain digits without separators, so 12500 appears as "12500". An empty label handle is
// ignored.
void StoreConfirmationAlert::SetNumber(const Engine::Handle<Engine::Text>& label, int amount) {
  if (Engine::Text* text = label.Get()) text->SetText(std::to_string(amount));
}
