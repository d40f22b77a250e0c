#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "economy/slots/slot_configuration.h"
#include "economy/slots/slot_item_controller.h"
#include "economy/slots/slot_reel_controller.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

// The slot machine: its reels, the daily, paid and video spin buttons, and the winnings panel.
// It shows a configuration whose outcome is already drawn and spins the reels onto it; the
// holder credits the rewards when `SlotSpinDone` comes.
class SlotMachineController : public Engine::Component {
 public:
  using ItemTemplate = std::function<SlotItemController&(Engine::Node& parent)>;
  static constexpr std::int64_t kPaidSpinCost = 10;
  static constexpr int kPaidSpinMultiplier = 2;
  static constexpr int kSpinStagger = 3;

  // A child of `parent` named "SlotMachine": three reels over the pay line, the buttons
  // "DailySpinButton", "PaidSpinButton" and "VideoSpinButton", and "Winnings" with "CoinWin",
  // "ChipsWin" and "ExperienceWin".
  static SlotMachineController& Create(Engine::Node& parent, Engine::Vec2 size);
  // The height of the spin buttons' row in a machine of that size.
  static float ButtonsY(Engine::Vec2 size);

  // Settings given by the template.
  std::vector<Engine::Handle<SlotReelController>> reels;
  Engine::Handle<Engine::Button> dailySpinButton;
  Engine::Handle<Engine::Button> paidSpinButton;
  Engine::Handle<Engine::Button> freeSpinButton;
  int spinSpeed = 3200;
  int spinTotal = 18;
  Engine::Handle<Engine::Node> winningsTransform;
  Engine::Handle<Engine::Node> coinTransform;
  Engine::Handle<Engine::Text> coinLabel;
  Engine::Handle<Engine::Node> chipsTransform;
  Engine::Handle<Engine::Text> chipsLabel;
  Engine::Handle<Engine::Node> xpTransform;
  Engine::Handle<Engine::Text> xpLabel;
  // One per symbol type, by its value.
  std::array<ItemTemplate, 5> itemTemplates;

  Engine::Event<> SlotSpinStarting;
  Engine::Event<> SlotSpinDone;
  Engine::Event<> DisplayNoVideosAlert;
  Engine::Event<> DisplayCoinStore;

  // Shows a configuration: its reels, the winnings it will pay (hidden until the spin ends) and
  // either the daily button or the paid and video buttons, all usable.
  void LoadConfiguration(Tallowen::SlotConfiguration configuration);
  void DailySpinButtonTapped();
  void PaidSpinButtonTapped();
  void FreeSpinButtonTapped();
  // Starts the reels; once a configuration, until the next load.
  void SpinWheels();
  void PlayPresentSound();

  const std::optional<Tallowen::SlotConfiguration>& Config() const { return config_; }
  bool SpinStarted() const { return spinStarted_; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SetButtonsInteractable(bool interactable);
  // Hides the winnings and labels what the configuration will pay.
  void ShowWinnings();
  void ShowSpinButtons(bool daily);
  void VideoFinished(bool watched);
  void LastReelDone();

  std::optional<Tallowen::SlotConfiguration> config_;
  // From the spin's start (or the video's) until the next load: no second spin.
  bool spinStarted_ = false;
  bool videoShowing_ = false;
  bool spinning_ = false;
  Engine::Subscription lastReel_;
};
