#include <gtest/gtest.h>

#include <cstdio>

#include "core/storage_manager.h"
#include "journeys/journey_fixture.h"
#include "journeys/open_table_check.h"
#include "menus/main_menu_script.h"
#include "menus/menu_scenes.h"
#include "rules/enums.h"
#include "support/monkey.h"

namespace Journeys {
namespace {

using Tallowen::GameMode;

struct RestlessCase {
  GameMode mode;
  std::uint64_t seed;
};

void PrintTo(const RestlessCase& c, std::ostream* out) {
  *out << Tallowen::Enums::Name(c.mode) << ", seed " << c.seed;
}

class RestlessTest : public JourneyTest, public ::testing::WithParamInterface<RestlessCase> {
 protected:
  void CheckCards(const Testing::Monkey& monkey) {
    ASSERT_TRUE(OpenTableHoldsItsCards(app_, restChecks_)) << monkey.Recent();
  }
  int restChecks_ = 0;
  int tableSteps_ = 0;
  int restarts_ = 0;
};

// Taps, drags, Escape and resizes from a seed across the menus and the table scenes, also in the
// middle of animations: nothing crashes, no card is lost or doubled, and afterwards the player's
// hands can always finish the game that is open.
TEST_P(RestlessTest, RestlessInputLeavesAGameThatCanGoOn) {
  StartProgram();
  UnlockEverything();
  StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
  RestartProgram();
  ASSERT_TRUE(StartGame(GetParam().mode, Tallowen::Difficulty::Medium));
  Testing::Monkey monkey(app_, GetParam().seed);
  constexpr int kSteps = 1500;
  int offTable = 0;
  for (int step = 0; step < kSteps && !HasFatalFailure(); ++step) {
    monkey.Step();
    CheckCards(monkey);
    tableSteps_ += Board() ? 1 : 0;
    offTable = Board() ? 0 : offTable + 1;
    // Now and then a move of the player's, so that the hands go through all their stages.
    if (step % 10 == 9 && hands_.CanMove()) hands_.PlayMove();
    // Sent back to the menus: a while there, then another game, by taps as well.
    // Quit by a side menu: the player starts the program again and takes up the game.
    if (app_.Runtime().SceneName() == MenuScenes::kQuitting) {
      RestartProgram();
      ++restarts_;
      StartGame(GetParam().mode, Tallowen::Difficulty::Easy);
    }
    if (offTable > 40 && AtMainMenu()) StartGame(GetParam().mode, Tallowen::Difficulty::Easy);
  }
  if (HasFatalFailure()) return;
  // Most of the run lands on a table, at rest now and then.
  EXPECT_GT(tableSteps_, kSteps / 3);
  EXPECT_GT(restChecks_, 0);
  // The game can always go on: the player closes what the run left open, then the player's
  // hands finish the game that is open.
  app_.Runtime().SetWindowSize(app_.Width(), app_.Height());
  // A purchase the run made ends with the reward pop-up's Continue; a sheet it left is cancelled.
  for (int i = 0; i < 20; ++i) {
    if (!TapShown("Continue") && !TapShown("CancelButton") && !TapShown("PurchaseDone") &&
        !TapShown("Close") && !TapShown("Stay") && !TapShown("ExitButton")) {
      break;
    }
    app_.Advance(0.5);
  }
  if (app_.Runtime().SceneName() == MenuScenes::kQuitting) RestartProgram();
  if (!Board()) {
    ASSERT_TRUE(StartGame(GetParam().mode, Tallowen::Difficulty::Easy)) << monkey.Recent();
  }
  if (Board()) {
    EXPECT_TRUE(PlayUntil([this] { return AtGameOver() || AtMainMenu(); }, 20000))
        << monkey.Recent();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RestlessTest,
                         ::testing::Values(RestlessCase{GameMode::Regular, 3},
                                           RestlessCase{GameMode::Partnership, 7},
                                           RestlessCase{GameMode::Persian, 11},
                                           // these three change the game speed on the way
                                           RestlessCase{GameMode::ThreePlayers, 23},
                                           RestlessCase{GameMode::DealerGambit, 13},
                                           RestlessCase{GameMode::Speed, 17}),
                         [](const ::testing::TestParamInfo<RestlessCase>& param) {
                           return std::string(Tallowen::Enums::Name(param.param.mode)) + "Seed" +
                                  std::to_string(param.param.seed);
                         });

}  // namespace
}  // namespace Journeys
