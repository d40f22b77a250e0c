/*
 * Builds four kinds of menu card on the shared card face, plus the price pill that the locked card
 * uses. Each Create makes the face, finishes its look, adds the component, sets its type and
 * places the extra widgets, keeping handles to those that change later. The locked card gets its
 * content from SetGameMode, the promotion card is complete once created, and the other two fill
 * themselves from CurrencyManager in Start and Update. Handles are tested before use, so a widget
 * that has gone is skipped.
 */
#include "menus/small_menu_cards.h"

#include <algorithm>

#include "core/outgoing_links.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "economy/store/price_text.h"
#include "menus/card_look.h"
#include "menus/mode_names.h"
#include "platform/scene/image.h"
#include "widgets/art.h"
#include "widgets/labels.h"
#include "widgets/menu_card.h"
#include "widgets/palette.h"
#include "widgets/type.h"

using Tallowen::GameMode;

namespace {

// Both sizes share one width and differ in height, so the positions along x suit either card.
constexpr Engine::Vec2 kSmall{Widgets::MenuCardSize::kWidth, Widgets::MenuCardSize::kHalfHeight};
constexpr Engine::Vec2 kLarge{Widgets::MenuCardSize::kWidth, Widgets::MenuCardSize::kHeight};
constexpr float kTitleY = 96;        // from the small card's foot
constexpr float kLargeCallY = -214;  // where the variant cards show their statistics

}  // namespace

// The pill comes back unplaced, and the caller positions it. Inside its 170 units the coin spans
// -74 to -30 and the amount -26 to 74, which leaves 4 units between them. A wider coin or amount
// box would make them overlap.
Engine::Node& PricePill(Engine::Node& parent, const std::string& amount) {
  Engine::Node& pill = parent.AddChild("Price");
  pill.SetSizeDelta({170, 60});
  auto& back = pill.AddComponent<Engine::Image>();
  back.SetSprite(Widgets::Art::Rounded());
  back.SetType(Engine::Image::Type::Sliced);
  back.SetColor(Widgets::Palette::kInset);
  back.SetRaycastTarget(false);
  Engine::Node& coin = pill.AddChild("Coin");
  coin.SetSizeDelta({44, 44});
  coin.SetAnchoredPosition({-52, 0});
  auto& coinImage = coin.AddComponent<Engine::Image>();
  coinImage.SetSprite(Engine::Sprite("Widgets/Coin"));
  coinImage.SetRaycastTarget(false);
  Widgets::Label(pill, "Amount", amount, Widgets::TextRole::Strong, {100, 44},
                 Widgets::Palette::kTextOnCard)
      .GetNode()
      .SetAnchoredPosition({24, 0});
  return pill;
}

// The three-player colour and the empty title are placeholders that agree with the default of
// variant_. SetGameMode must follow to give the card its name and price.
LockedMenuCard& LockedMenuCard::Create(Engine::Node& parent) {
  Widgets::MenuCardFace face = Widgets::MakeMenuCard(
      parent, "LockedMenuCard", ModeCardColor(GameMode::ThreePlayers), "", kSmall);
  CardLook::Finish(face, ModeCardColor(GameMode::ThreePlayers));
  face.title.GetNode().SetAnchoredPosition({0, kTitleY});
  auto& card = face.root.AddComponent<LockedMenuCard>();
  card.type = Tallowen::MenuCardType::Locked;
  card.face_ = &face.root;
  card.title_ = &face.title;
  card.BindTap(face.button);
  Engine::Text& lock =
      Widgets::Icon(face.root, "Lock", Widgets::Icons::kLock, 56, Widgets::Palette::kTextOnCard);
  lock.GetNode().SetAnchoredPosition({0, 84});
  return card;
}

// May be called again to turn the card to another mode, since colour, price and title are all
// replaced.
void LockedMenuCard::SetGameMode(GameMode mode) {
  variant_ = mode;
  if (Engine::Node* face = face_.Get()) {
    CardLook::SetColor(*face, ModeCardColor(mode));
    // The old pill goes before the cost is looked up, so a mode without a cost ends with no pill
    // instead of keeping the previous mode's price.
    if (Engine::Node* old = price_.Get()) old->Destroy();
    if (std::optional<int> cost = CurrencyManager::CostForPurchase(Tallowen::UnlockOf(mode))) {
      Engine::Node& pill = PricePill(*face, std::to_string(*cost));
      pill.SetAnchoredPosition({0, -78});
      price_ = &pill;
    }
  }
  // The title has its own handle and is updated even if the face's handle is empty.
  if (Engine::Text* title = title_.Get()) title->SetText(MenuWords::ModeName(mode));
}

PromoMenuCard& PromoMenuCard::Create(Engine::Node& parent, bool large) {
  // The app is drawn once, here, and the card keeps it for its whole life; a different app needs a
  // new card.
  std::optional<Tallowen::PromoAppInfo> app = Tallowen::PromoManager::GetRandomPromoApp();
  // The face's own title carries the app's name on a large card only. The small card hides that
  // title and adds a separate name label beside its icon. Testing app before app->name keeps an
  // empty optional from being dereferenced.
  Widgets::MenuCardFace face =
      Widgets::MakeMenuCard(parent, "PromoMenuCard", Widgets::Palette::kPanel,
                            app && large ? app->name : "", large ? kLarge : kSmall);
  CardLook::Finish(face, Widgets::Palette::kPanel);
  auto& card = face.root.AddComponent<PromoMenuCard>();
  card.type = Tallowen::MenuCardType::Promo;
  // Adds a picture directly under the face's root and returns its node, so that the caller can
  // move it. The large card's icon goes under face.art instead and does not use this helper.
  auto picture = [&face](std::string name, const std::string& path, Engine::Vec2 size) {
    Engine::Node& node = face.root.AddChild(std::move(name));
    node.SetSizeDelta(size);
    auto& image = node.AddComponent<Engine::Image>();
    image.SetSprite(Engine::Sprite(path));
    image.SetRaycastTarget(false);
    return &node;
  };
  // Without an app, appInfo_ stays empty and the early return comes before the tap is bound, so
  // PromoTapped is not connected to the button.
  if (!app) {
    CardLook::ShowOnly(face);
    face.title.GetNode().SetActive(false);
    const float side = large ? 240.0f : 160.0f;
    picture("Emblem", "Logo", {side, side});
    return card;
  }
  // The details move into the component, which outlives this function and needs them when tapped.
  // From here on they must be read through card.appInfo_, because app still tests as filled after
  // the move but its contents have been moved out.
  card.appInfo_ = std::move(app);
  face.button.Clicked.Bind(Engine::Handle<PromoMenuCard>(&card), &PromoMenuCard::PromoTapped);
  const Tallowen::PromoAppInfo& shown = *card.appInfo_;
  if (large) {
    // As the variant cards: the picture above, the name, then the call in the place of the
    // statistics.
    Engine::Node& icon = face.art.AddChild("Icon");
    icon.SetSizeDelta({240, 240});
    auto& image = icon.AddComponent<Engine::Image>();
    image.SetSprite(Engine::Sprite(shown.icon));
    image.SetRaycastTarget(false);
    Widgets::Label(face.root, "Play", "Play now", Widgets::TextRole::Strong, {360, 48},
                   Widgets::Palette::kGold)
        .GetNode()
        .SetAnchoredPosition({0, kLargeCallY});
  } else {
    face.title.GetNode().SetActive(false);
    // The icon spans -195 to -45 and the 230-wide name, centred at 80, spans -35 to 195. The two
    // keep 10 units apart.
    picture("Icon", shown.icon, {150, 150})->SetAnchoredPosition({-120, 0});
    Widgets::NameLabel(face.root, "Name", shown.name, Widgets::TextRole::Heading, {230, 60},
                       Widgets::Palette::kTextOnCard)
        .GetNode()
        .SetAnchoredPosition({80, 30});
    Widgets::Label(face.root, "Play", "Play now", Widgets::TextRole::Strong, {220, 44},
                   Widgets::Palette::kGold)
        .GetNode()
        .SetAnchoredPosition({80, -40});
  }
  return card;
}

// The tap sound plays first, so it is heard even when the app has no link to open.
void PromoMenuCard::PromoTapped() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  if (!appInfo_) return;
  if (std::optional<std::string> link = appInfo_->AppLink()) {
    Tallowen::OutgoingLinks::OpenCatalogueLink(*link);
  }
}

// The three labels are created empty. Start writes the rewards and the price once, while Update
// keeps the expiry current.
SpecialOfferMenuCard& SpecialOfferMenuCard::Create(Engine::Node& parent) {
  Widgets::MenuCardFace face = Widgets::MakeMenuCard(
      parent, "SpecialOfferMenuCard", Widgets::Palette::kCards[0], "Special offer", kSmall);
  CardLook::Finish(face, Widgets::Palette::kCards[0]);
  face.title.GetNode().SetAnchoredPosition({0, 150});
  auto& card = face.root.AddComponent<SpecialOfferMenuCard>();
  card.type = Tallowen::MenuCardType::SpecialOffer;
  card.BindTap(face.button);
  Engine::Text& rewards = Widgets::NameLabel(face.root, "Rewards", "", Widgets::TextRole::Body,
                                             {392, 40}, Widgets::Palette::kTextOnCard);
  rewards.GetNode().SetAnchoredPosition({0, -4});
  Engine::Text& price = Widgets::Label(face.root, "Price", "", Widgets::TextRole::Strong, {392, 40},
                                       Widgets::Palette::kGold);
  price.GetNode().SetAnchoredPosition({0, -50});
  Engine::Text& expiry = Widgets::Label(face.root, "Expiry", "", Widgets::TextRole::Caption,
                                        {392, 36}, Widgets::Palette::kTextOnCard);
  expiry.GetNode().SetAnchoredPosition({0, -96});
  card.rewards_ = &rewards;
  card.price_ = &price;
  card.expiry_ = &expiry;
  return card;
}

void SpecialOfferMenuCard::Start() {
  const Tallowen::InAppPurchase* offer = CurrencyManager::GetCurrentSpecialOffer();
  // With no current offer the rewards and price stay blank; Start does not look again later.
  if (offer == nullptr) return;
  std::string words;
  // Appends one reward to the list and skips amounts of zero or less. The comma goes in front of
  // an entry only when words already holds something, so the list neither starts nor ends with
  // one.
  auto add = [&words](int amount, const char* what) {
    if (amount <= 0) return;
    if (!words.empty()) words += ", ";
    words += GroupedDigits(amount) + " " + what;
  };
  add(offer->RewardTotal("coins"), "coins");
  // Jokers and redeals are added together under one word. An offer of 500 coins, 3 jokers, 2
  // redeals and a mode reads "500 coins, 5 jokers, a new mode".
  add(offer->RewardTotal("jokers") + offer->RewardTotal("redeals"), "jokers");
  // Mode rewards are tested for presence, not counted, so two of them still add "a new mode" once.
  const bool modeReward = std::any_of(offer->rewards.begin(), offer->rewards.end(),
                                      [](const auto& reward) { return reward.type == "mode"; });
  if (modeReward) {
    if (!words.empty()) words += ", ";
    words += "a new mode";
  }
  if (Engine::Text* label = rewards_.Get()) label->SetText(words);
  if (Engine::Text* label = price_.Get()) label->SetText("all for " + PriceText(offer->id));
}

void SpecialOfferMenuCard::Update() {
  // Once the offer is no longer available the label is left with its last text; nothing here
  // clears or hides it.
  if (!CurrencyManager::IsSpecialOfferAvailable()) return;
  if (Engine::Text* label = expiry_.Get()) {
    std::string left = "Ends in " + CurrencyManager::TimeLeftForSpecialOffer();
    // The text is set only when it differs, so updates between two changes of the countdown leave
    // the label untouched.
    if (label->GetText() != left) label->SetText(std::move(left));
  }
}

SlotMachineMenuCard& SlotMachineMenuCard::Create(Engine::Node& parent, bool large) {
  Widgets::MenuCardFace face =
      Widgets::MakeMenuCard(parent, "SlotMachineMenuCard", Widgets::Palette::kCards[4],
                            "Daily bonus", large ? kLarge : kSmall);
  CardLook::Finish(face, Widgets::Palette::kCards[4]);
  if (large) {
    Engine::Node& chip = face.art.AddChild("Chip");
    chip.SetSizeDelta({150, 150});
    auto& chipImage = chip.AddComponent<Engine::Image>();
    chipImage.SetSprite(Engine::Sprite("Widgets/ChipLarge"));
    chipImage.SetRaycastTarget(false);
  } else {
    face.title.GetNode().SetAnchoredPosition({0, 150});
  }
  // The "Spin now" layer and the countdown layer are placed at this same height and overlap.
  // Refresh has to run before just one of them is showing.
  const float layerY = large ? -200.0f : -50.0f;
  auto& card = face.root.AddComponent<SlotMachineMenuCard>();
  card.type = Tallowen::MenuCardType::SlotMachine;
  card.BindTap(face.button);
  Engine::Node& daily = face.root.AddChild("Daily");
  daily.SetSizeDelta({260, 64});
  daily.SetAnchoredPosition({0, layerY});
  auto& back = daily.AddComponent<Engine::Image>();
  back.SetSprite(Widgets::Art::Rounded());
  back.SetType(Engine::Image::Type::Sliced);
  back.SetColor(Widgets::Palette::kGold);
  back.SetRaycastTarget(false);
  Widgets::Label(daily, "Label", "Spin now", Widgets::TextRole::Strong, {240, 48},
                 Widgets::Palette::kTextOnGold);
  Engine::Node& timer = face.root.AddChild("Timer");
  timer.SetSizeDelta({392, 100});
  timer.SetAnchoredPosition({0, layerY});
  Widgets::Label(timer, "Caption", "Next spin in", Widgets::TextRole::Caption, {392, 36},
                 Widgets::Palette::kTextOnCard)
      .GetNode()
      .SetAnchoredPosition({0, 24});
  Engine::Text& left = Widgets::Label(timer, "Left", "", Widgets::TextRole::Strong, {392, 44},
                                      Widgets::Palette::kTextOnCard);
  left.GetNode().SetAnchoredPosition({0, -20});
  card.dailyTransform_ = &daily;
  card.timerTransform_ = &timer;
  card.timerLabel_ = &left;
  return card;
}

// Runs from both Start and Update, so the card switches between its two layers by itself when the
// bonus falls due or is taken.
void SlotMachineMenuCard::Refresh() {
  const bool due = CurrencyManager::ShouldDisplayDailyBonus();
  if (Engine::Node* layer = dailyTransform_.Get(); layer && layer->ActiveSelf() != due) {
    layer->SetActive(due);
  }
  // The timer layer must be the opposite of due, so equality means that it is in the wrong state.
  // With due false and the layer inactive, both are false and the layer is switched on.
  if (Engine::Node* layer = timerTransform_.Get(); layer && layer->ActiveSelf() == due) {
    layer->SetActive(!due);
  }
  // The countdown is hidden while the bonus is due, so its text is not worked out.
  if (due) return;
  if (Engine::Text* label = timerLabel_.Get()) {
    std::string left = CurrencyManager::TimeLeftForDailyBonus();
    if (label->GetText() != left) label->SetText(std::move(left));
  }
}
