#pragma once

#include <functional>

#include "economy/rewards/store_confirmation_alert.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

// Congratulates the player on a new level and shows the level's coins, with the coin reward
// pop-up over it. It only shows them: the coins were paid when the experience was recorded. Its
// presenter destroys it when it raises `AlertDone`.
class LevelUpAlert : public Engine::Component {
 public:
  using ConfirmationTemplate = std::function<StoreConfirmationAlert&(Engine::Node& parent)>;

  // Builds the template, a full-size child of `parent` named "LevelUpAlert", with the labels
  // "Level" and "Coins" and the buttons "Continue" and "Share".
  static LevelUpAlert& Create(Engine::Node& parent);

  // Settings given by the template; either label may be absent.
  Engine::Handle<Engine::Text> levelLabel;
  Engine::Handle<Engine::Text> currencyLabel;
  ConfirmationTemplate confirmationTemplate = &StoreConfirmationAlert::Create;

  // The dialog has finished leaving.
  Engine::Event<> AlertDone;

  void ContinueSelected();
  void ShareSelected();
  // The end of the slide-out.
  void DismissAnimationDone();

 protected:
  void Start() override;

 private:
  Engine::Subscription rewardDone_;
};
