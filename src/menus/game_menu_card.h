#pragma once

#include "core/notification_manager.h"
#include "menus/card_statistics.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "rules/game_enums.h"
#include "rules/rummy_board.h"

// The base of a statistics card: the statistics of one mode at one difficulty, or, while
// Expert is still to buy, its lock. Its face takes the played look once games were played.
class GameMenuCard : public Engine::Component {
 public:
  bool IsLocked() const { return isLocked_; }
  Tallowen::GameMode GameVariant() const { return gameVariant_; }

 protected:
  void Start() override;
  void OnDisable() override;
  void Reload();
  void ObserveExperience();

  Tallowen::GameMode gameVariant_ = Tallowen::GameMode::Regular;
  Tallowen::Difficulty difficulty_ = Tallowen::Difficulty::Easy;
  bool isLocked_ = false;
  Engine::Handle<Engine::Image> baseImage_;
  Engine::Color neverPlayedColor_;
  Engine::Color statsColor_;
  Engine::Handle<Engine::Node> lockedLayer_;
  CardStatistics statistics_;
  Engine::Subscription experience_;
  NotificationObserver observer_;
};
