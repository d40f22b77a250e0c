#pragma once

#include "menus/card_statistics.h"
#include "menus/main_menu_card.h"
#include "platform/scene/text.h"
#include "rules/game_enums.h"

// The online kinds of menu card: the bet levels of random games, the modes played online, the
// join card of friendly games and the last friendly game.

// One bet level: the stake in chips and what a win pays.
class OnlineBetMenuCard final : public MainMenuCard {
 public:
  static constexpr int kLevels = 5;

  // A half-height card under `parent` for `level` (0 to 4).
  static OnlineBetMenuCard& Create(Engine::Node& parent, int level);

  void SetBetLevel(int level);
  int BetLevel() const { return betLevel_; }

 private:
  int betLevel_ = 0;
  Engine::Handle<Engine::Node> face_;
  Engine::Handle<Engine::Text> betLabel_;
  Engine::Handle<Engine::Text> winLabel_;
};

// A mode played online. The game card shows the mode's online record; a mode that can only be
// joined shows that instead. The create card of friendly games shows no record.
class OnlineGameMenuCard final : public MainMenuCard {
 public:
  static OnlineGameMenuCard& Create(Engine::Node& parent);
  static OnlineGameMenuCard& CreateForFriendly(Engine::Node& parent);

  void UpdateGameVariant(Tallowen::GameMode mode);
  void UpdateGameCount(int count);
  void ReloadStatistics();
  Tallowen::GameMode GameVariant() const { return gameVariant_; }
  // Whether the join layer shows in place of the record.
  bool ShowsJoinOnly() const;

 private:
  Tallowen::GameMode gameVariant_ = Tallowen::GameMode::Regular;
  Engine::Handle<Engine::Node> face_;
  Engine::Handle<Engine::Node> art_;
  Engine::Handle<Engine::Text> title_;
  Engine::Handle<Engine::Node> joinGameLayer_;
  bool hasStatistics_ = false;
  CardStatistics statistics_;
};

// Joins a friendly game by the name that the friend chose.
class OnlineJoinMenuCard final : public MainMenuCard {
 public:
  static OnlineJoinMenuCard& Create(Engine::Node& parent);
};

// The last friendly game: its mode and name, and whether this device made it or joined it.
class OnlineLastMatchMenuCard final : public MainMenuCard {
 public:
  static OnlineLastMatchMenuCard& Create(Engine::Node& parent);

  void LoadLastMatch();

 private:
  Engine::Handle<Engine::Node> face_;
  Engine::Handle<Engine::Node> art_;
  Engine::Handle<Engine::Node> joinTransform_;
  Engine::Handle<Engine::Node> createTransform_;
  Engine::Handle<Engine::Text> matchNameLabel_;
};
