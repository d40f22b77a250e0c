#pragma once

#include "core/notification_manager.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"

// The joker button's display: the player's joker balance, and a plus sign in its place when the
// balance is 0, which invites buying jokers. A tap is the scene controller's.
class JokerButton final : public Engine::Component {
 public:
  JokerButton(Engine::Text& countLabel, Engine::Node& plusImage)
      : countLabel_(countLabel), plusImage_(plusImage) {}

  // Shows the current balance.
  void PowerupBalanceUpdated();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Text& countLabel_;
  Engine::Node& plusImage_;
  NotificationObserver observer_;
};
