#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "journeys/player_hands.h"
#include "rules/game_enums.h"
#include "support/app_driver.h"

class GameSceneScript;
class TableView;
namespace Tallowen {
class RummyBoard;
}

namespace Bench {

// The whole program without a window, played from the main menu as a person plays it: the local
// seat's moves by the test hands (taps and drags on what the table shows), the dialogs by their
// buttons, and the computer seats by the game itself.
class TablePlayer {
 public:
  struct Options {
    int width = 1280;
    int height = 720;
    std::uint64_t seed = 1;
    // A fresh temporary folder unless given.
    std::optional<std::filesystem::path> dataFolder;
  };

  explicit TablePlayer(const Options& options);

  Testing::AppDriver& App() { return app_; }
  const Journeys::PlayerHands& Hands() const { return hands_; }

  // Leaves the welcome behind and unlocks every mode and Expert with coins given for them; ends at
  // the main menu. False when the menu does not come.
  bool PrepareProfile();
  // Ends the program and starts it again on the same data, back at the main menu.
  bool Restart();
  // From the main menu: the mode's card, then the difficulty (a saved game of that mode resumes
  // instead). False when the table does not open.
  bool StartGame(Tallowen::GameMode mode, Tallowen::Difficulty difficulty);
  // One step of play: a move of the local seat, a dialog's button, or a tenth of a second of
  // frames. False when the local seat's turn is open and nothing could be done on screen.
  bool Step();

  bool AtMainMenu();
  // The main menu's carousel, with nothing over it.
  bool CarouselShown();
  // Closes what the main menu may show over its carousel at its start (prompts, the special
  // offer's page); false when the carousel stays covered.
  bool CloseMenuDialogs();
  bool AtGameOver() const;
  GameSceneScript* Script() const;
  TableView* View() const;
  // The board of the open table, or none.
  const Tallowen::RummyBoard* Board() const;
  // The local seat may move now (its turn is open and nothing is under way).
  bool LocalTurnIdle() const { return hands_.CanMove(); }

 private:
  void StartProgram();
  bool TapShown(std::string_view name);
  bool TapMenuCard(const std::string& name);

  Testing::AppDriver app_;
  Journeys::PlayerHands hands_;
};

// A short account of the board: mode, stage, seat to play, cards in the stock and on the table.
std::string DescribeBoard(const Tallowen::RummyBoard& board);

}  // namespace Bench
