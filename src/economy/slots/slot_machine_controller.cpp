/*
 * Builds the slot machine's view and runs its spins. LoadConfiguration takes an outcome that is
 * already drawn, fills the reels and resets the spin state; a button handler then checks for room,
 * takes coins or shows a video, and calls SpinWheels. The last reel's ReelSpinDone leads to
 * LastReelDone, which raises SlotSpinDone and reveals the winnings. Three flags guard this path:
 * spinStarted_ allows one spin a load, videoShowing_ marks a video whose answer is awaited, and
 * spinning_ lets the end of a spin count once.
 */
#include "economy/slots/slot_machine_controller.h"

#include <string>
#include <utility>

#include "advertising/advertising_manager.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "platform/base/log.h"
#include "platform/scene/image.h"
#include "widgets/art.h"
#include "widgets/buttons.h"
#include "widgets/labels.h"
#include "widgets/palette.h"
#include "widgets/panels.h"
#include "widgets/type.h"

using Tallowen::SlotItemType;

namespace {

using Engine::Node;
using Engine::Vec2;

constexpr int kReelCount = 3;
constexpr float kReelGap = 28;
constexpr float kCabinetPadding = 28;
// Three reels with two gaps of 28 and padding of 28 on both sides: the width is three symbols plus
// 112, the height three symbols plus 56.
constexpr Vec2 kCabinetSize{SlotReelController::kSlotImageSize * kReelCount +
                                kReelGap * (kReelCount - 1) + 2 * kCabinetPadding,
                            SlotReelController::kSlotImageSize * 3 + 2 * kCabinetPadding};
constexpr float kPaidButtonWidth = 380;
constexpr float kVideoButtonWidth = 300;
constexpr float kButtonGap = 24;
constexpr Vec2 kWinningsSize{700, 190};
constexpr float kWinIconSize = 64;
constexpr float kWinningsGap = 20;
// The winnings panel hangs under a space of this height, so its centre lies 380 + 20 + 95 = 495
// below the machine's top edge.
constexpr float kPayoutsHeight = 380;

void Tap() {
  SoundManager::PlaySound(Tallowen::Sounds::ButtonTap);
}

// An empty handle is passed over, so a template may lack the node.
void Show(const Engine::Handle<Node>& node, bool shown) {
  if (Node* found = node.Get()) found->SetActive(shown);
}

void Show(const Engine::Handle<Engine::Button>& button, bool shown) {
  if (Engine::Button* found = button.Get()) found->GetNode().SetActive(shown);
}

// The cabinet: a dark panel with a paper window a reel, and a gold band behind the pay line.
void BuildReels(Node& cabinet, SlotMachineController& machine) {
  const float size = SlotReelController::kSlotImageSize;
  Node& band = cabinet.AddChild("PayLine");
  band.SetSizeDelta({kCabinetSize.x - kCabinetPadding, size + 12});
  auto& gold = band.AddComponent<Engine::Image>();
  gold.SetColor(Widgets::Palette::kGold);
  gold.SetRaycastTarget(false);
  for (int i = 0; i < kReelCount; ++i) {
    // Subtracting 1 centres three reels on the cabinet: the middle one is at 0 and the others one
    // symbol and one gap to either side. Another kReelCount needs another offset.
    const float x = (static_cast<float>(i) - 1) * (size + kReelGap);
    Node& window = cabinet.AddChild("Window" + std::to_string(i));
    window.SetSizeDelta({size, size * 3});
    window.SetAnchoredPosition({x, 0});
    auto& paper = window.AddComponent<Engine::Image>();
    paper.SetColor(Widgets::Palette::kPaper);
    paper.SetRaycastTarget(false);
    SlotReelController& reel = SlotReelController::Create(cabinet, "Reel" + std::to_string(i));
    reel.GetNode().SetAnchoredPosition({x, 0});
    // Reels are added from left to right. SpinWheels staggers them in this order, and Start treats
    // the last entry as the one that ends the spin.
    machine.reels.emplace_back(&reel);
  }
}

// One line of the winnings: the currency's picture and the amount.
Engine::Text& WinLine(Node& panel, const char* name, Engine::Sprite picture, float x,
                      Engine::Handle<Node>& transform) {
  Node& line = panel.AddChild(name);
  line.SetSizeDelta({220, 80});
  line.SetAnchoredPosition({x, -24});
  // Handed back through the parameter so that ShowWinnings can hide or show the whole line, not
  // just its label.
  transform = &line;
  Node& icon = line.AddChild("Icon");
  icon.SetSizeDelta({kWinIconSize, kWinIconSize});
  icon.SetAnchoredPosition({-70, 0});
  auto& image = icon.AddComponent<Engine::Image>();
  image.SetSprite(std::move(picture));
  image.SetRaycastTarget(false);
  Engine::Text& amount = Widgets::Label(line, "Label", "0", Widgets::TextRole::Score, {150, 72},
                                        Widgets::Palette::kGold);
  amount.SetAlignment(Engine::Text::Align::Left);
  // With the pivot on its left edge the text starts at -30, which is 8 past the icon's right edge
  // at -70 + 32 = -38, however long the amount is.
  amount.GetNode().SetPivot({0, 0.5f});
  amount.GetNode().SetAnchoredPosition({-30, 0});
  return amount;
}

void BuildWinnings(Node& root, SlotMachineController& machine, Vec2 at) {
  Node& panel = Widgets::Panel(root, "Winnings", kWinningsSize);
  panel.SetAnchoredPosition(at);
  Widgets::Label(panel, "Title", "You win", Widgets::TextRole::Heading, {600, 60})
      .GetNode()
      .SetAnchoredPosition({0, 50});
  machine.winningsTransform = &panel;
  machine.coinLabel =
      &WinLine(panel, "CoinWin", Engine::Sprite("Widgets/Coin"), -230, machine.coinTransform);
  machine.chipsLabel =
      &WinLine(panel, "ChipsWin", Engine::Sprite("Widgets/Chip"), 0, machine.chipsTransform);
  machine.xpLabel = &WinLine(panel, "ExperienceWin", Engine::Sprite("Slots/Experience0"), 230,
                             machine.xpTransform);
}

// A spin is refused, and nothing spent, when its drawn rewards would take a balance past its
// limit.
bool NoRoom(const Tallowen::SlotConfiguration& config, int multiplier, std::int64_t coinsSpent) {
  // Note the turned sense: true means that the spin must be refused.
  if (config.RewardsFit(multiplier, coinsSpent)) return false;
  Engine::Log::Warning("SlotMachineController: the balances have no room for this spin's rewards");
  return true;
}

}  // namespace

SlotMachineController& SlotMachineController::Create(Node& parent, Vec2 size) {
  SlotMachineController* made = nullptr;
  parent.AddChild("SlotMachine", [&made, size](Node& root) {
    root.SetSizeDelta(size);
    made = &root.AddComponent<SlotMachineController>();
    // The buttons are bound through a handle instead of a bare pointer to the component.
    const Engine::Handle<SlotMachineController> self(made);
    const float left = -size.x / 2;
    const float top = size.y / 2;
    const Vec2 cabinetAt{left + kCabinetSize.x / 2, top - kCabinetSize.y / 2};

    Node& cabinet = Widgets::Panel(root, "Cabinet", kCabinetSize);
    cabinet.SetAnchoredPosition(cabinetAt);
    BuildReels(cabinet, *made);

    const float buttonsY = ButtonsY(size);
    Engine::Button& daily =
        Widgets::PrimaryButton(root, "DailySpinButton", "Free spin", kPaidButtonWidth);
    daily.GetNode().SetAnchoredPosition({cabinetAt.x, buttonsY});
    daily.Clicked.Bind(self, &SlotMachineController::DailySpinButtonTapped);
    made->dailySpinButton = &daily;
    const std::string price = "Spin for " + std::to_string(kPaidSpinCost) + " coins";
    // The pair is 380 + 24 + 300 = 704 wide and centred under the cabinet, which puts the paid
    // button's centre at -162 and the video button's at +202. The daily button may share the row
    // because ShowSpinButtons shows either it or the pair.
    const float pair = kPaidButtonWidth + kButtonGap + kVideoButtonWidth;
    Engine::Button& paid = Widgets::PrimaryButton(root, "PaidSpinButton", price, kPaidButtonWidth);
    paid.GetNode().SetAnchoredPosition({cabinetAt.x - pair / 2 + kPaidButtonWidth / 2, buttonsY});
    paid.Clicked.Bind(self, &SlotMachineController::PaidSpinButtonTapped);
    made->paidSpinButton = &paid;
    Engine::Button& video =
        Widgets::SecondaryButton(root, "VideoSpinButton", "Watch a video", kVideoButtonWidth);
    video.GetNode().SetAnchoredPosition({cabinetAt.x + pair / 2 - kVideoButtonWidth / 2, buttonsY});
    video.Clicked.Bind(self, &SlotMachineController::FreeSpinButtonTapped);
    made->freeSpinButton = &video;

    // In the right column, under the holder's payout table.
    BuildWinnings(root, *made,
                  {size.x / 2 - kWinningsSize.x / 2,
                   top - kPayoutsHeight - kWinningsGap - kWinningsSize.y / 2});

    // The index is the enum's value, not the place in this list. A new symbol type needs an entry
    // here and a larger itemTemplates array, since LoadConfiguration indexes it by type.
    for (SlotItemType type : {SlotItemType::None, SlotItemType::Coins, SlotItemType::Chips,
                              SlotItemType::Experience, SlotItemType::Multiplier}) {
      made->itemTemplates[static_cast<std::size_t>(type)] =
          [type](Node& holder) -> SlotItemController& {
        return SlotItemController::Create(holder, type);
      };
    }
  });
  return *made;
}

float SlotMachineController::ButtonsY(Vec2 size) {
  return -size.y / 2 + Widgets::ButtonSize::kHeight / 2;
}

// Sets the buttons by whether the daily bonus is due now; a later LoadConfiguration sets them
// again by the table its configuration was drawn from.
void SlotMachineController::Awake() {
  ShowWinnings();
  ShowSpinButtons(CurrencyManager::ShouldDisplayDailyBonus());
}

void SlotMachineController::ShowSpinButtons(bool daily) {
  Show(dailySpinButton, daily);
  Show(paidSpinButton, !daily);
  Show(freeSpinButton, !daily);
  SetButtonsInteractable(true);
}

// Listens to the last reel alone, which SpinWheels gives the longest run. The reels must be in
// place before this runs, or nothing is subscribed.
void SlotMachineController::Start() {
  if (reels.empty()) return;
  if (SlotReelController* last = reels.back().Get()) {
    lastReel_ = last->ReelSpinDone.Subscribe([this] { LastReelDone(); });
  }
}

void SlotMachineController::LoadConfiguration(Tallowen::SlotConfiguration configuration) {
  config_ = std::move(configuration);
  // Clearing the flags also cuts off the previous configuration: a late video answer finds
  // videoShowing_ false and a late reel finds spinning_ false, so neither acts on the new one.
  spinStarted_ = false;
  videoShowing_ = false;
  spinning_ = false;
  for (std::size_t i = 0; i < reels.size(); ++i) {
    SlotReelController* reel = reels[i].Get();
    // Reels without a counterpart on the other side are skipped, so differing counts do not index
    // past either list.
    if (reel == nullptr || i >= config_->reels.size()) continue;
    const Tallowen::SlotReel& shown = config_->reels[i];
    std::vector<SlotItemController*> views;
    for (const Tallowen::SlotItem& item : shown.items) {
      const ItemTemplate& make = itemTemplates[static_cast<std::size_t>(item.type)];
      if (!make) continue;
      SlotItemController& view = make(reel->GetNode());
      view.LoadItem(item);
      views.push_back(&view);
    }
    // Views were added in the order of the reel's symbols, so while each type has its template,
    // the target index fits both lists.
    reel->LoadSlotReel(shown, views);
  }
  ShowWinnings();
  // The due test made when the configuration was drawn, so the buttons match its table.
  ShowSpinButtons(config_->dailyBonus);
}

// The lines inside the panel are switched on here, while the panel itself stays hidden until
// LastReelDone. Amounts use the current multiplier, so call this again after changing it: a reward
// of 50 coins reads 50 at multiplier 1 and 100 at 2.
void SlotMachineController::ShowWinnings() {
  Show(winningsTransform, false);
  Show(coinTransform, false);
  Show(chipsTransform, false);
  Show(xpTransform, false);
  if (!config_) return;
  for (const Tallowen::SlotItem* reward : config_->Rewards()) {
    const std::string amount = std::to_string(config_->Amount(*reward));
    auto set = [&amount](const Engine::Handle<Engine::Text>& label,
                         const Engine::Handle<Node>& panel) {
      if (Engine::Text* text = label.Get()) text->SetText(amount);
      Show(panel, true);
    };
    if (reward->type == SlotItemType::Coins) set(coinLabel, coinTransform);
    if (reward->type == SlotItemType::Chips) set(chipsLabel, chipsTransform);
    if (reward->type == SlotItemType::Experience) set(xpLabel, xpTransform);
  }
}

void SlotMachineController::SetButtonsInteractable(bool interactable) {
  for (auto* button : {&dailySpinButton, &paidSpinButton, &freeSpinButton}) {
    if (Engine::Button* found = button->Get()) found->SetInteractable(interactable);
  }
}

// Has no test for a running spin of its own; nothing is spent here, and SpinWheels ignores a
// second call.
void SlotMachineController::DailySpinButtonTapped() {
  Tap();
  if (!config_ || NoRoom(*config_, config_->multiplier, 0)) return;
  SpinWheels();
}

void SlotMachineController::PaidSpinButtonTapped() {
  Tap();
  // Tested before any coins are taken. The guard in SpinWheels would come too late, after the
  // payment.
  if (!config_ || spinStarted_ || videoShowing_) return;
  if (!CurrencyManager::HasSufficientFunds(kPaidSpinCost)) {
    DisplayCoinStore.Raise();
    return;
  }
  // A spin whose rewards have no room is not sold.
  if (NoRoom(*config_, kPaidSpinMultiplier, kPaidSpinCost)) return;
  // The order matters from here: the room test above leaves a refused configuration unchanged, and
  // the multiplier must be set before ShowWinnings writes the amounts. A 50 coin reward at
  // multiplier 2 and a cost of 10 needs room for 90 more coins.
  config_->multiplier = kPaidSpinMultiplier;
  CurrencyManager::SpendCurrency(kPaidSpinCost, true);
  ShowWinnings();
  SpinWheels();
}

void SlotMachineController::FreeSpinButtonTapped() {
  Tap();
  if (!config_ || spinStarted_ || videoShowing_) return;
  // Room is checked before the video, so nobody watches one for a spin that is then refused.
  if (NoRoom(*config_, config_->multiplier, 0)) return;
  if (!AdvertisingManager::HasIncentivizedVideo()) {
    DisplayNoVideosAlert.Raise();
    return;
  }
  SetButtonsInteractable(false);
  // Set before the video is requested: if the answer came during the call, VideoFinished would
  // otherwise drop it.
  videoShowing_ = true;
  AdvertisingManager::ShowIncentivizedVideo(
      [self = Engine::Handle<SlotMachineController>(this)](bool watched) {
        if (SlotMachineController* machine = self.Get()) machine->VideoFinished(watched);
      });
}

void SlotMachineController::VideoFinished(bool watched) {
  if (!videoShowing_) return;
  // Cleared at once so that a repeated answer does nothing. After an unfinished video spinStarted_
  // is still false, so the player can try again with the buttons restored below.
  videoShowing_ = false;
  if (watched) {
    SpinWheels();
  } else {
    SetButtonsInteractable(true);
  }
}

void SlotMachineController::SpinWheels() {
  if (!config_ || spinStarted_) return;
  // Both flags are set before SlotSpinStarting is raised, so a listener that asks SpinStarted or
  // calls SpinWheels again finds the spin under way. spinStarted_ stays set after the reels stop,
  // until the next load.
  spinStarted_ = true;
  spinning_ = true;
  SoundManager::PlaySound(Tallowen::Sounds::SlotSpin);
  SlotSpinStarting.Raise();
  SetButtonsInteractable(false);
  int running = spinTotal;
  for (auto& handle : reels) {
    SlotReelController* reel = handle.Get();
    if (reel == nullptr) continue;
    const int extra = GetRandom().Range(0, kSpinStagger);
    // Each reel's run builds on what PrepSpin returned for the one before. The first is asked for
    // 18 + 3 plus the random extra; if it returns 22, the second is asked for at least 25. This
    // keeps the reels stopping from left to right.
    running = reel->PrepSpin(running + kSpinStagger + extra, static_cast<float>(spinSpeed));
  }
}

void SlotMachineController::LastReelDone() {
  // Only a spin of this load ends here, once.
  if (!spinning_) return;
  // Cleared before SlotSpinDone is raised, so another call from the reel cannot raise it twice and
  // have the holder credit the rewards again.
  spinning_ = false;
  SoundManager::StopSound(Tallowen::Sounds::SlotSpin);
  SlotSpinDone.Raise();
  Show(winningsTransform, true);
  SoundManager::PlaySound(Tallowen::Sounds::CoinShower);
  SoundManager::PlaySound(Tallowen::Sounds::SlotAlert);
}

void SlotMachineController::PlayPresentSound() {
  SoundManager::PlaySound(Tallowen::Sounds::SlotPresent);
}
