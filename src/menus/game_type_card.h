#pragma once

#include "core/notification_manager.h"
#include "menus/card_statistics.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "rules/game_enums.h"

// A statistics card of one mode over the four difficulties, placed in a scene; locked while the
// mode is still to buy (Regular: while Expert is).
class GameTypeCard final : public Engine::Component {
 public:
  static GameTypeCard& Create(Engine::Node& parent, Tallowen::GameMode mode);

  bool IsLocked() const { return isLocked_; }

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void Reload();
  void ObserveExperience();

  Tallowen::GameMode gameVariant_ = Tallowen::GameMode::Regular;
  bool isLocked_ = false;
  Engine::Handle<Engine::Node> lockedLayer_;
  CardStatistics statistics_;
  Engine::Subscription experience_;
  NotificationObserver observer_;
};
