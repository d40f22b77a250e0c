#pragma once

#include <array>
#include <optional>

#include "economy/header/player_info_node.h"
#include "economy/slots/slot_configuration.h"
#include "economy/slots/slot_machine_controller.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/button.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"
#include "platform/scene/text.h"

// The daily bonus: the slot machine with its payout table and the player header. The free daily
// spin must be spun before the player can leave; otherwise the machine offers a paid spin and a
// spin for a watched video. The rewards are credited when the last reel stops, and the machine is
// loaded again 3 s later. Its presenter destroys it when it raises `AlertDone`.
class DailyBonusAlert : public Engine::Component {
 public:
  static constexpr double kReloadDelay = 3;

  // A full-size child of `parent` named "DailyBonusAlert", with the header, the machine
  // ("SlotMachine"), the payout table ("Payouts"), the countdown ("FreeSpin" with "Timer"), the
  // showers ("RainCoins", "RainChips", "RainXp"), "ContinueButton" and the backdrop's "Shade".
  static DailyBonusAlert& Create(Engine::Node& parent);

  // Settings given by the template.
  Engine::Handle<SlotMachineController> slotMachine;
  Engine::Handle<Engine::Node> rainCoins;
  Engine::Handle<Engine::Node> rainChips;
  Engine::Handle<Engine::Node> rainXp;
  // The payout labels by symbol type (coins, chips, experience) and size (small to large).
  std::array<std::array<Engine::Handle<Engine::Text>, 3>, 3> payoutLabels;
  Engine::Handle<PlayerInfoNode> playerInfo;
  Engine::Handle<Engine::Button> doneButton;
  Engine::Handle<Engine::Button> fadeButton;
  Engine::Handle<Engine::Node> freeSpinTransform;
  Engine::Handle<Engine::Text> timerLabel;

  Engine::Event<> AlertDone;

  void ContinueButtonTapped();
  void DismissAnimationDone();
  void DisplayNoVideoAlert();
  void DisplayChipStore();
  void DisplayCoinStore();
  void DisplayLevelUp();

  // The free daily spin is due in the configuration on show and not spun yet.
  bool IsDailyBonus() const { return isDailyBonus_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // Draws a new machine and shows it; whether the free spin is due is worked out here, each
  // time, so that a countdown that ends while the dialog is open gives one free spin.
  void LoadMachine();
  void LoadConfigPayouts(const Tallowen::SlotConfiguration& configuration);
  void ShowLeaving(bool shown, bool interactable);
  void SpinStarting();
  void SpinDone();
  template <class Dialog>
  void Present(Dialog& dialog);
  Engine::Routine Reload();

  bool isDailyBonus_ = false;
  // From a spin's start until its rewards are credited, once.
  bool rewardsPending_ = false;
  bool closing_ = false;
  std::vector<Engine::Subscription> subscriptions_;
};
