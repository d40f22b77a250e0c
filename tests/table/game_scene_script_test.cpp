#include <gtest/gtest.h>

#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "game_scene_fixture.h"
#include "rules/enums.h"

namespace SceneTesting {
namespace {

using Tallowen::MoveType;

bool Never() {
  return false;
}

class WholeGameTest : public GameSceneTest, public ::testing::WithParamInterface<GameMode> {};

// Every mode runs from the first deal to the game-over screen through the controller alone: each
// animation's end leads to the next turn, the computer seats move, every hand ends with its two
// dialogs, and the game-over screen comes once.
TEST_P(WholeGameTest, PlaysFromTheDealToTheGameOverScreen) {
  Open(GetParam());
  StepUntil(Never, 400000);
  ASSERT_TRUE(Dialogs().IsOpen("GameOver"));
  EXPECT_EQ(Dialogs().gameOvers, 1);
  EXPECT_EQ(Board().Stage(), GameStage::GameOver);
  const int hands = View().Count(MoveType::Deal);
  EXPECT_GE(hands, 1);
  EXPECT_EQ(View().handOvers, hands);
  EXPECT_EQ(View().Count(MoveType::Upturn), hands);
  EXPECT_EQ(View().Count(MoveType::DealerJoker), GetParam() == GameMode::DealerGambit ? hands : 0);
  // The saved game goes with the game's end.
  EXPECT_FALSE(StorageManager::SavedGameConfiguration());
}

INSTANTIATE_TEST_SUITE_P(Modes, WholeGameTest,
                         ::testing::Values(GameMode::Regular, GameMode::ThreePlayers,
                                           GameMode::Partnership, GameMode::Persian,
                                           GameMode::DealerGambit, GameMode::Speed),
                         [](const ::testing::TestParamInfo<GameMode>& param) {
                           return std::string(Tallowen::Enums::Name(param.param));
                         });

}  // namespace
}  // namespace SceneTesting
