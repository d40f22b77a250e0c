#pragma once

#include "menus/card_statistics.h"
#include "menus/main_menu_card.h"

// The online entry card: a globe, and a badge for a first visit or a due daily bonus, otherwise
// the online statistics over the six modes.
class GameTypeMenuCard final : public MainMenuCard {
 public:
  static constexpr const char* kSlotTutorialFlag = "MainMenu.DisplayedSlotFTUE";

  static GameTypeMenuCard& Create(Engine::Node& parent);
  // The half-height cards of the online page: back to single play (Single), or a game with a
  // friend (Friendly), whose card keeps no game type of its own.
  static GameTypeMenuCard& CreateSmall(Engine::Node& parent, Tallowen::GameType look);

  void UpdateGameType(Tallowen::GameType type);
  Tallowen::GameType GameType() const { return gameType_; }

 private:
  Tallowen::GameType gameType_ = Tallowen::GameType::None;
  Engine::Handle<Engine::Node> newModeBadge_;
  Engine::Handle<Engine::Node> chipsBadge_;
  CardStatistics statistics_;
};
