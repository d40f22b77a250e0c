/*
 * Runs the daily bonus dialog around a slot machine. Start loads a machine and subscribes to its
 * events and the header's; each load decides whether the free spin is due and whether the player
 * may leave. A spin locks the exits when it starts, and when it is done its rewards are credited,
 * the showers pour and a new machine is loaded after a delay. Two flags steer this: isDailyBonus_
 * for a free spin still to be made, and rewardsPending_ for a spin not yet credited. Leaving goes
 * through the slide-out and ends in AlertDone.
 */
#include "economy/slots/daily_bonus_alert.h"

#include <string>
#include <utility>

#include "advertising/no_videos_alert.h"
#include "animation/pop.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "economy/rewards/coin_shower.h"
#include "economy/rewards/level_up_alert.h"
#include "economy/slots/slot_manager.h"
#include "economy/store/store_manager.h"
#include "platform/base/log.h"
#include "platform/scene/image.h"
#include "widgets/buttons.h"
#include "widgets/dialog_slide.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/type.h"

using Tallowen::SlotItemType;

namespace {

using Engine::Node;
using Engine::Vec2;
using namespace Widgets;

constexpr Vec2 kFrameSize{1720, 930};
constexpr float kFrameY = -60;
constexpr Vec2 kMachineSize{kFrameSize.x - 2 * DialogLayout::kPadding, 760};
constexpr float kMachineY = -50;
constexpr Vec2 kPayoutSize{700, 380};
constexpr float kPayoutIconSize = 72;
constexpr Vec2 kFreeSpinSize{380, 110};
constexpr float kContinueWidth = 300;

// These names build both the row nodes and the sprite paths, while the titles below are what the
// player reads. Both lists have to keep the row order of PayoutRow.
const char* const kPayoutTypes[] = {"Coins", "Chips", "Experience"};
const char* const kPayoutTitles[] = {"Coins", "Chips", "XP"};

// The row of the payout table a symbol type feeds; -1 for the types it does not show.
int PayoutRow(SlotItemType type) {
  // The rows follow the first index of payoutLabels. LoadConfigPayouts skips a symbol that gets
  // -1, so multipliers never reach the table.
  switch (type) {
    case SlotItemType::Coins:
      return 0;
    case SlotItemType::Chips:
      return 1;
    case SlotItemType::Experience:
      return 2;
    case SlotItemType::None:
    case SlotItemType::Multiplier:
      break;
  }
  return -1;
}

// Builds three rows by symbol type and three columns by size. The amounts stay at "0" until
// LoadConfigPayouts writes the numbers of the loaded machine.
void BuildPayouts(Node& parent, DailyBonusAlert& alert, Vec2 at) {
  Node& table = Panel(parent, "Payouts", kPayoutSize);
  table.SetAnchoredPosition(at);
  Label(table, "Title", "Payouts", TextRole::Heading, {kPayoutSize.x - 60, 60})
      .GetNode()
      .SetAnchoredPosition({0, kPayoutSize.y / 2 - 50});
  constexpr float kRowHeight = 94;
  constexpr float kCellWidth = 170;
  for (int row = 0; row < 3; ++row) {
    Node& line = table.AddChild(std::string(kPayoutTypes[row]) + "Payouts");
    line.SetSizeDelta({kPayoutSize.x - 40, kRowHeight});
    // The rows run downwards from 66 in steps of 94, which puts them at 66, -28 and -122.
    line.SetAnchoredPosition({0, 66 - kRowHeight * static_cast<float>(row)});
    Label(line, "Name", kPayoutTitles[row], TextRole::Strong, {150, 48})
        .GetNode()
        .SetAnchoredPosition({-kPayoutSize.x / 2 + 110, 0});
    for (int size = 0; size < 3; ++size) {
      // The columns start at -80, 90 and 260. In the first, the icon's centre is at -120 and its
      // right edge at -84, and the amount begins at -78.
      const float x = -80 + kCellWidth * static_cast<float>(size);
      Node& icon = line.AddChild("Icon" + std::to_string(size));
      icon.SetSizeDelta({kPayoutIconSize, kPayoutIconSize});
      icon.SetAnchoredPosition({x - 40, 0});
      auto& image = icon.AddComponent<Engine::Image>();
      // Type and size make up the sprite name, from "Slots/Coins0" to "Slots/Experience2".
      image.SetSprite(
          Engine::Sprite("Slots/" + std::string(kPayoutTypes[row]) + std::to_string(size)));
      image.SetRaycastTarget(false);
      Engine::Text& amount = Label(line, "Amount" + std::to_string(size), "0", TextRole::Strong,
                                   {90, 48}, Palette::kGold);
      amount.SetAlignment(Engine::Text::Align::Left);
      // With the pivot on its left edge the amount stays next to its icon however many digits it
      // has.
      amount.GetNode().SetPivot({0, 0.5f});
      amount.GetNode().SetAnchoredPosition({x + 2, 0});
      alert.payoutLabels[static_cast<std::size_t>(row)][static_cast<std::size_t>(size)] = &amount;
    }
  }
}

void BuildFreeSpin(Node& parent, DailyBonusAlert& alert, Vec2 at) {
  Node& panel = Panel(parent, "FreeSpin", kFreeSpinSize);
  panel.SetAnchoredPosition(at);
  Label(panel, "Caption", "Next free spin in", TextRole::Caption, {340, 32},
        Palette::kTextMutedOnDark)
      .GetNode()
      .SetAnchoredPosition({0, 30});
  Engine::Text& timer =
      Label(panel, "Timer", "00:00:00", TextRole::Score, {340, 64}, Palette::kGold);
  timer.GetNode().SetAnchoredPosition({0, -16});
  // LoadMachine hides this panel while a free spin is due, and Update writes the time into its
  // label.
  alert.freeSpinTransform = &panel;
  alert.timerLabel = &timer;
}

}  // namespace

DailyBonusAlert& DailyBonusAlert::Create(Node& parent) {
  DailyBonusAlert* made = nullptr;
  parent.AddChild("DailyBonusAlert", [&made](Node& root) {
    root.Stretch();
    made = &root.AddComponent<DailyBonusAlert>();
    const Engine::Handle<DailyBonusAlert> self(made);
    Dialog dialog = DialogFrame(root, "Shade", "Daily bonus", kFrameSize);
    dialog.frame.SetAnchoredPosition({0, kFrameY});
    // Taps on the backdrop leave as the continue button does; the backdrop keeps its look.
    auto& backdrop = dialog.shade.AddComponent<Engine::Button>();
    // All button states get the same white tint, so pressing or disabling the button does not
    // recolour the shade.
    backdrop.SetTints({Engine::Color::White(), Engine::Color::White(), Engine::Color::White(),
                       Engine::Color::White()});
    backdrop.Clicked.Bind(self, &DailyBonusAlert::ContinueButtonTapped);
    made->fadeButton = &backdrop;
    made->playerInfo =
        &PlayerInfoNode::Create(dialog.shade, {true, true, PlayerInfoNode::kScreenButtonsRoom});

    SlotMachineController& machine = SlotMachineController::Create(dialog.frame, kMachineSize);
    machine.GetNode().SetAnchoredPosition({0, kMachineY});
    made->slotMachine = &machine;
    // Lines the payout table up with the machine's top right corner. The machine's top is at 760 /
    // 2 - 50 = 330, so the table, 380 high, gets its centre at 330 - 190 = 140.
    const float right = kMachineSize.x / 2 - kPayoutSize.x / 2;
    const float top = kMachineSize.y / 2 + kMachineY;
    BuildPayouts(dialog.frame, *made, {right, top - kPayoutSize.y / 2});
    // The bottom row: the countdown beside the continue button, level with the spin buttons.
    const float rowY = kMachineY + SlotMachineController::ButtonsY(kMachineSize);
    const float rightEdge = kMachineSize.x / 2;
    // The countdown starts at the table's left edge, 700 from the right edge, and ends 320 from
    // it. The continue button takes the last 300, which leaves a gap of 20.
    BuildFreeSpin(dialog.frame, *made, {rightEdge - kPayoutSize.x + kFreeSpinSize.x / 2, rowY});
    Engine::Button& done =
        SecondaryButton(dialog.frame, "ContinueButton", "Continue", kContinueWidth);
    done.GetNode().SetAnchoredPosition({rightEdge - kContinueWidth / 2, rowY});
    done.Clicked.Bind(self, &DailyBonusAlert::ContinueButtonTapped);
    made->doneButton = &done;

    // The showers hang on the root, not on the dialog's frame, and are added after the dialog.
    made->rainCoins = &CoinShower::Create(root, "RainCoins", "Widgets/Coin");
    made->rainChips = &CoinShower::Create(root, "RainChips", "Widgets/Chip");
    made->rainXp = &CoinShower::Create(root, "RainXp", "Slots/Experience0");

    Pop& pop = Widgets::AddSlide(root, dialog);
    pop.bumpOutComplete.Bind(self, &DailyBonusAlert::DismissAnimationDone);
  });
  return *made;
}

// Opening the dialog is enough to unlock chips, and this happens before Start loads the first
// machine. The flag gets only a first value here; LoadMachine sets it again.
void DailyBonusAlert::Awake() {
  isDailyBonus_ = CurrencyManager::ShouldDisplayDailyBonus();
  if (!CurrencyManager::IsChipsCurrencyUnlocked()) CurrencyManager::SetChipsCurrencyUnlocked(true);
}

// The callbacks capture this component directly, so their subscriptions are kept in its own member
// and must not outlive it.
void DailyBonusAlert::Start() {
  LoadMachine();
  if (SlotMachineController* machine = slotMachine.Get()) {
    machine->PlayPresentSound();
    subscriptions_.push_back(machine->SlotSpinDone.Subscribe([this] { SpinDone(); }));
    subscriptions_.push_back(machine->SlotSpinStarting.Subscribe([this] { SpinStarting(); }));
    subscriptions_.push_back(
        machine->DisplayNoVideosAlert.Subscribe([this] { DisplayNoVideoAlert(); }));
    subscriptions_.push_back(machine->DisplayCoinStore.Subscribe([this] { DisplayCoinStore(); }));
  }
  if (PlayerInfoNode* header = playerInfo.Get()) {
    subscriptions_.push_back(
        header->PlayerInfoChipsStoreSelected.Subscribe([this] { DisplayChipStore(); }));
    subscriptions_.push_back(
        header->PlayerInfoStoreSelected.Subscribe([this] { DisplayCoinStore(); }));
    subscriptions_.push_back(header->PlayerInfoLevelUp.Subscribe([this] { DisplayLevelUp(); }));
  }
}

void DailyBonusAlert::LoadMachine() {
  const bool due = CurrencyManager::ShouldDisplayDailyBonus();
  std::optional<Tallowen::SlotConfiguration> config =
      Tallowen::SlotManager::CreateSlotConfiguration("daily", 0, due);
  SlotMachineController* machine = slotMachine.Get();
  if (!config || machine == nullptr) {
    // Without a machine there is nothing to spin, and nothing keeps the player here.
    Engine::Log::Error("DailyBonusAlert: no daily slot machine");
    // With the flag cleared, IsDailyBonus no longer reports a spin that cannot be made.
    isDailyBonus_ = false;
    if (machine) machine->GetNode().SetActive(false);
    ShowLeaving(true, true);
    if (Engine::Node* panel = freeSpinTransform.Get()) panel->SetActive(false);
    return;
  }
  // The flag follows the configuration that was really drawn, not the request passed in above.
  isDailyBonus_ = config->dailyBonus;
  if (Engine::Node* panel = freeSpinTransform.Get()) panel->SetActive(!isDailyBonus_);
  // A due free spin must be spun before the player can leave, unless its rewards have no room
  // and it cannot be spun.
  ShowLeaving(!isDailyBonus_ || !config->RewardsFit(config->multiplier, 0), true);
  // The payouts have to be read before the next line, which moves the configuration into the
  // machine.
  LoadConfigPayouts(*config);
  machine->LoadConfiguration(std::move(*config));
}

// Goes through the symbols of all reels and writes each quantity to the label for its type and
// size. A symbol found on several reels is written again, the last one counting, and a label
// without a symbol keeps its earlier text.
void DailyBonusAlert::LoadConfigPayouts(const Tallowen::SlotConfiguration& configuration) {
  for (const Tallowen::SlotReel& reel : configuration.reels) {
    for (const Tallowen::SlotItem& item : reel.items) {
      const int row = PayoutRow(item.type);
      // The table has three sizes, 0 to 2; any other size would index past the array.
      if (row < 0 || item.size < 0 || item.size > 2) continue;
      auto& label =
          payoutLabels[static_cast<std::size_t>(row)][static_cast<std::size_t>(item.size)];
      if (Engine::Text* text = label.Get()) text->SetText(std::to_string(item.quantity));
    }
  }
}

// Keeps the continue button and the backdrop in step, so there is never one way out while the
// other is closed. SpinStarting only blocks them and leaves them in view.
void DailyBonusAlert::ShowLeaving(bool shown, bool interactable) {
  if (Engine::Button* done = doneButton.Get()) {
    done->GetNode().SetActive(shown);
    done->SetInteractable(interactable);
  }
  // The backdrop stays and dims; only its button is turned on and off.
  if (Engine::Button* fade = fadeButton.Get()) {
    fade->SetEnabled(shown);
    fade->SetInteractable(interactable);
  }
}

void DailyBonusAlert::Update() {
  // While the free spin is due the countdown panel is hidden, so there is no time to write.
  if (isDailyBonus_) return;
  if (Engine::Text* label = timerLabel.Get()) {
    std::string left = CurrencyManager::TimeLeftForDailyBonus();
    // This runs every frame, but the text changes far less often, so the label is touched only
    // when it differs.
    if (label->GetText() != left) label->SetText(std::move(left));
  }
}

// Opens the period in which leaving is refused. The buttons are blocked for the eye, and
// ContinueButtonTapped checks the flag as well.
void DailyBonusAlert::SpinStarting() {
  rewardsPending_ = true;
  if (Engine::Button* done = doneButton.Get()) done->SetInteractable(false);
  if (Engine::Button* fade = fadeButton.Get()) fade->SetInteractable(false);
}

void DailyBonusAlert::SpinDone() {
  SlotMachineController* machine = slotMachine.Get();
  // Only a spin announced by SpinStarting is credited; a repeated event finds the flag cleared and
  // pays nothing.
  if (!rewardsPending_ || machine == nullptr) return;
  // The machine's own copy: a paid spin has doubled its multiplier.
  const std::optional<Tallowen::SlotConfiguration>& config = machine->Config();
  if (!config) return;
  // Cleared before the rewards are applied, so a further event raised meanwhile cannot credit them
  // again.
  rewardsPending_ = false;
  ShowLeaving(true, true);
  // The spin's buttons refuse a spin whose rewards have no room; should a balance have filled
  // since, nothing is paid and a free daily spin stays due.
  const bool paid = config->ApplyRewards();
  // An unpaid spin goes through an empty list, so no shower pours for rewards the player did not
  // get.
  for (const Tallowen::SlotItem* reward :
       paid ? config->Rewards() : std::vector<const Tallowen::SlotItem*>{}) {
    if (reward->type == SlotItemType::Chips) CoinShower::Pour(rainChips);
    if (reward->type == SlotItemType::Coins) CoinShower::Pour(rainCoins);
    if (reward->type == SlotItemType::Experience) CoinShower::Pour(rainXp);
  }
  // Reload waits 3 s before it asks whether the bonus is due, so the countdown started below is
  // already running by then. If nothing was paid no countdown starts, and the reload can offer the
  // free spin again.
  StartRoutine(Reload());
  // Has to come before the flag is cleared, since only a free spin starts the countdown; a paid or
  // video spin leaves it alone.
  if (isDailyBonus_ && paid) CurrencyManager::StartDailyBonusCountDown();
  isDailyBonus_ = false;
}

Engine::Routine DailyBonusAlert::Reload() {
  co_await Engine::Seconds(kReloadDelay);
  LoadMachine();
}

// Both the continue button and the backdrop end up here. The closing flag lets only the first tap
// through, so further taps during the slide-out neither restart it nor play the sound again.
void DailyBonusAlert::ContinueButtonTapped() {
  if (closing_ || rewardsPending_) return;
  closing_ = true;
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
  if (Pop* pop = GetNode().GetComponent<Pop>()) {
    pop->BumpOut();
  } else {
    // Without an animation there is no end to wait for, so the presenter is told at once.
    DismissAnimationDone();
  }
}

void DailyBonusAlert::DismissAnimationDone() {
  AlertDone.Raise();
}

// Works for any dialog that has a node and an AlertDone event, without a shared base type. The
// parameter hides the Dialog of Widgets inside this function. The body is in this source file, so
// it can only be used from here.
template <class Dialog>
void DailyBonusAlert::Present(Dialog& dialog) {
  const Engine::Handle<Engine::Node> node(dialog.GetNode());
  // The callback holds just a handle to the dialog's node, which may already be gone when the
  // event comes. The subscription is kept until this component goes.
  subscriptions_.push_back(dialog.AlertDone.Subscribe([node] {
    if (Engine::Node* shown = node.Get()) shown->Destroy();
  }));
}

// The alert becomes a child of this dialog, so it is removed with it if the dialog goes first.
void DailyBonusAlert::DisplayNoVideoAlert() {
  Present(NoVideosAlert::Create(GetNode()));
}

void DailyBonusAlert::DisplayChipStore() {
  PresentStore(GetNode(), StorePageType::Chips);
}

// Reached from two places: the machine's own request and the header's store button.
void DailyBonusAlert::DisplayCoinStore() {
  PresentStore(GetNode(), StorePageType::Coins);
}

void DailyBonusAlert::DisplayLevelUp() {
  Present(LevelUpAlert::Create(GetNode()));
}
