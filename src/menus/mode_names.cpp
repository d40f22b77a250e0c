/*
 * Turns modes and difficulties into words for the screen; the network lobby sends the session the
 * enum's own name instead, so wording can change here without touching that.
 */
#include "menus/mode_names.h"

namespace MenuWords {

using Tallowen::Difficulty;
using Tallowen::GameMode;

std::string ModeName(GameMode mode) {
  switch (mode) {
    case GameMode::Regular:
      return "Regular";
    case GameMode::ThreePlayers:
      return "Three Players";
    case GameMode::Partnership:
      return "Partnership";
    case GameMode::Persian:
      return "Persian";
    case GameMode::DealerGambit:
      return "Dealer's Gambit";
    case GameMode::Speed:
      return "Speed";
  }
  // Reached by a value with no case above, so the function still returns a name.
  return "Regular";
}

std::string DifficultyName(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Easy:
      return "Easy";
    case Difficulty::Medium:
      return "Medium";
    case Difficulty::Hard:
      return "Hard";
    case Difficulty::Expert:
      return "Expert";
  }
  return "Easy";
}

}  // namespace MenuWords
