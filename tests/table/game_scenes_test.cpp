#include "table/scene/game_scenes.h"

#include <gtest/gtest.h>

#include "game_scene_fixture.h"

namespace SceneTesting {
namespace {

struct SceneCase {
  const char* scene;
  GameMode mode;
};

// The registered table scenes with the real table view.
class TableScenesTest : public GameSceneTest, public ::testing::WithParamInterface<SceneCase> {
 protected:
  void OpenScene(const SceneCase& scene) {
    Tallowen::GameAccessLayer::UpdateCurrentGame(GameType::Single);
    Tallowen::GameAccessLayer::UpdateCurrentGameMode(scene.mode);
    PlayerManager::Initialize();
    app_.LoadScene(scene.scene);
  }
  GameSceneScript* Script() const { return app_.Runtime().FindFirst<GameSceneScript>(); }
  // Lets time pass, answering the introduction and the dealer's choice, until the player's turn
  // is open and nothing else is going on.
  bool UntilPlayersTurn(double limitSeconds = 120) {
    for (double t = 0; t < limitSeconds; t += 0.1) {
      GameSceneScript* script = Script();
      if (!script) return false;
      const Tallowen::RummyBoard* board = script->Board();
      if (board && board->CurrentPlayer() == PlayerId::One &&
          board->CurrentPlayerType() == Tallowen::PlayerType::User &&
          board->Stage() == GameStage::Draw && !script->MoveInProgress() &&
          !script->IsComputing()) {
        return true;
      }
      if (!app_.Tap("Continue") && !app_.Tap("Wild")) app_.Advance(0.1);
    }
    return false;
  }
};

TEST_P(TableScenesTest, DealsAndComesToThePlayersTurn) {
  OpenScene(GetParam());
  ASSERT_NE(Script(), nullptr);
  ASSERT_TRUE(UntilPlayersTurn());
  const Tallowen::RummyBoard& board = *Script()->Board();
  EXPECT_EQ(board.Mode(), GetParam().mode);
  EXPECT_GT(board.Hand(PlayerId::One).Count(), 0);
  EXPECT_TRUE(app_.Find("MenuButton"));
  EXPECT_TRUE(app_.Find("HintButton"));
}

// Quitting on the player's turn and starting the same scene again brings the same position back
// onto the real table.
TEST_P(TableScenesTest, QuittingAndStartingAgainResumesThePosition) {
  OpenScene(GetParam());
  ASSERT_TRUE(UntilPlayersTurn());
  Tallowen::KnownCardsRecords counters;
  const auto before = Tallowen::BoardRecords::WriteBoard(*Script()->Board(), &counters);
  app_.Restart();
  Tallowen::GameAccessLayer::UpdateLoadSavedGame(true);
  OpenScene(GetParam());
  ASSERT_TRUE(UntilPlayersTurn());
  EXPECT_EQ(Differences(before, Tallowen::BoardRecords::WriteBoard(*Script()->Board(), &counters)),
            "");
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, TableScenesTest,
    ::testing::Values(SceneCase{GameScenes::kRegular, GameMode::Regular},
                      SceneCase{GameScenes::kThreePlayers, GameMode::ThreePlayers},
                      SceneCase{GameScenes::kPartnership, GameMode::Partnership},
                      SceneCase{GameScenes::kPersian, GameMode::Persian},
                      SceneCase{GameScenes::kDealerGambit, GameMode::DealerGambit}));

}  // namespace
}  // namespace SceneTesting
