#include <gtest/gtest.h>

#include <set>

#include "game_scene_fixture.h"
#include "rules/enums.h"

namespace SceneTesting {
namespace {

class ResumeTest : public GameSceneTest, public ::testing::WithParamInterface<GameMode> {
 protected:
  // Nothing animates and no hand dialog is open: what a person quitting now leaves behind.
  bool AtRest() const {
    return !View().animating && !Controller().MoveInProgress() && !Dialogs().IsOpen("RoundOver") &&
           !Dialogs().IsOpen("Introduction");
  }
  // The stage, and whose turn it is, as one key.
  std::pair<GameStage, Tallowen::PlayerType> Position() const {
    return {Board().Stage(), Board().CurrentPlayerType()};
  }
};

// Quitting in every stage of the game, on the player's and on the computer's turn, and during
// the score card, then starting again: the table comes back at the same position, and the game
// goes on to its end.
TEST_P(ResumeTest, QuittingInEachStageResumesTheSamePosition) {
  Open(GetParam());
  std::set<std::pair<GameStage, Tallowen::PlayerType>> quit;
  bool scoreCardQuit = false;
  for (int step = 0; step < 400000 && !Dialogs().IsOpen("GameOver"); ++step) {
    const bool scoreCard = Dialogs().IsOpen("ScoreCard");
    if (AtRest() && (scoreCard ? !scoreCardQuit : !quit.contains(Position()))) {
      if (scoreCard) {
        scoreCardQuit = true;
      } else {
        quit.insert(Position());
      }
      const Tallowen::BoardRecords::Json before = Record();
      const GameStage stage = Board().Stage();
      Restart();
      ASSERT_NE(View().board, nullptr);
      // A resumed Deal stage deals at once; everything else waits where it was.
      if (stage != GameStage::Deal) {
        EXPECT_EQ(Differences(before, View().atLoad), "")
            << "quit in stage " << static_cast<int>(stage);
      } else {
        EXPECT_EQ(View().applied.size(), 1u);
      }
      continue;
    }
    Step();
  }
  ASSERT_TRUE(Dialogs().IsOpen("GameOver"));
  EXPECT_TRUE(scoreCardQuit);
  for (auto stage : {GameStage::Draw, GameStage::Meld}) {
    EXPECT_TRUE(quit.contains({stage, Tallowen::PlayerType::User}));
    EXPECT_TRUE(quit.contains({stage, Tallowen::PlayerType::Computer}));
  }
  if (GetParam() == GameMode::DealerGambit) {
    EXPECT_TRUE(quit.contains({GameStage::DealerSelect, Tallowen::PlayerType::User}) ||
                quit.contains({GameStage::DealerSelect, Tallowen::PlayerType::Computer}));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ResumeTest,
                         ::testing::Values(GameMode::Regular, GameMode::Persian,
                                           GameMode::DealerGambit),
                         [](const ::testing::TestParamInfo<GameMode>& param) {
                           return std::string(Tallowen::Enums::Name(param.param));
                         });

}  // namespace
}  // namespace SceneTesting
