#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "core/board_records.h"
#include "journeys/player_hands.h"
#include "platform/base/event.h"
#include "platform/scene/node.h"
#include "rules/game_enums.h"
#include "support/app_driver.h"

namespace Journeys {

// The whole program on a fresh data folder, played by taps and drags alone, from its first scene.
class JourneyTest : public ::testing::Test {
 public:
  static Testing::AppDriver::Options WholeProgram() {
    Testing::AppDriver::Options options;
    options.application = true;
    return options;
  }

  JourneyTest() : JourneyTest(WholeProgram()) {}
  explicit JourneyTest(Testing::AppDriver::Options options) : app_(std::move(options)) {}

  // Starts the program as a player does and lets the loading scene hand over to the main menu.
  void StartProgram();
  // Ends the program and starts it again on the same data, back at the main menu.
  void RestartProgram();
  // Taps the shown button of this name that nothing covers; false when there is none.
  bool TapShown(std::string_view name);
  bool TapAndSettle(std::string_view name, double seconds = 1.0);
  // Brings a card of the carousel on show (the main menu's, the online page's or the lobby's)
  // into view by swiping it, then taps it.
  bool TapMenuCard(const std::string& name, double seconds = 1.0);
  Engine::Node* ShownCarousel();
  // Taps the card of a saved game and runs frames only until its board is loaded, so that the
  // position can be compared before the game goes on.
  bool ResumeByCard(const std::string& name);
  // Unlocks every mode and Expert with coins given for it, and leaves the welcome behind.
  void UnlockEverything();
  // Marks the menus' and the lobby's first-visit introductions as seen, so that taps reach the
  // online page and a room without them.
  static void MarkIntroductionsSeen();
  // The main menu's carousel shows with nothing over it.
  bool CarouselShown();
  // Closes what covers the carousel and backs out of the difficulty picker, the online page or
  // the lobby, as a person does; false when the carousel does not come back.
  bool BackToCarousel();
  // From the main menu or the lobby: back to the carousel, the mode's card, then the difficulty
  // (and a new game when another mode's game is saved).
  bool StartGame(Tallowen::GameMode mode, Tallowen::Difficulty difficulty);

  // Plays on as a person would (the local seat's moves, the dialogs' buttons) until `done`
  // holds; after each animation the table must show the board. False when the steps run out.
  bool PlayUntil(const std::function<bool()>& done, int limit = 60000);
  bool AtMainMenu();
  // The board of the open table, or none.
  const Tallowen::RummyBoard* Board() const;
  // The board's stored fields, as a saved game writes them.
  static Tallowen::BoardRecords::Json Record(const Tallowen::RummyBoard& board);
  // The names of the stored fields of a position that differ. Left aside: the card counter and
  // the list of possible draws (rebuilt on loading), and the run suit of a set of one rank.
  static std::string Differences(Tallowen::BoardRecords::Json a, Tallowen::BoardRecords::Json b);
  bool AtGameOver() const { return app_.Find("GameOverScene") != nullptr; }
  // The table shows the board now (when a table is open and nothing moves).
  void CheckTable();

  Testing::AppDriver app_;
  PlayerHands hands_{app_, 17};
  int checks_ = 0;

 private:
  bool TapDialogButton();
  int completions_ = 0;
  int seenCompletions_ = -1;
  Engine::Subscription completed_;
  const void* seenView_ = nullptr;

 protected:
  // What a journey does on its turn before the player's hands move (an undo, a powerup); true
  // when it did something.
  virtual bool BeforeMove() { return false; }
};

}  // namespace Journeys
