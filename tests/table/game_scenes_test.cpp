#include "table/scene/game_scenes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game_scene_fixture.h"
#include "rules/enums.h"
#include "table/table_checker.h"
#include "table/view/table_view.h"

namespace SceneTesting {
namespace {

struct SceneCase {
  const char* scene;
  GameMode mode;
};

void PrintTo(const SceneCase& c, std::ostream* out) {
  *out << c.scene << " for " << Tallowen::Enums::Name(c.mode);
}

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
    const auto steps = static_cast<int>(std::ceil(limitSeconds * 10 - 1e-6));
    for (int step = 0; step < steps; ++step) {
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
  // The scene's transition fits the table to a screen wider than 16:9, as in the menus.
  app_.Runtime().SetWindowSize(3200, 1440);
  app_.Frame();
  const Engine::Canvas* canvas = app_.Runtime().FindFirst<Engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_NEAR(canvas->ReferenceResolution().x, 3200.0f * 1200 / 1440, 0.01);
  EXPECT_FLOAT_EQ(canvas->ReferenceResolution().y, 1200);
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
  // Every card shows its face as it did before, the dealer's joker included.
  const TableView* view = app_.Runtime().FindFirst<TableView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(TableTesting::TableMatchesBoard(*view, *Script()->Board()));
}

// Whole games on the real table, the player's moves chosen as a computer seat would and handed in
// where the view's input hands its moves: every animation ends, each turn follows, and the game
// reaches its game-over screen.
TEST_P(TableScenesTest, PlaysAWholeGameOnTheRealTable) {
  OpenScene(GetParam());
  std::optional<Tallowen::ComputerSeat> seat;
  const Tallowen::RummyBoard* seatBoard = nullptr;
  for (int step = 0; step < 40000 && !app_.Find("GameOverScene"); ++step) {
    GameSceneScript* script = Script();
    ASSERT_NE(script, nullptr);
    const Tallowen::RummyBoard* board = script->Board();
    const bool playersTurn = board && board->CurrentPlayer() == PlayerId::One &&
                             board->CurrentPlayerType() == Tallowen::PlayerType::User &&
                             !script->MoveInProgress() && !script->IsComputing() &&
                             board->Stage() != GameStage::DealerSelect;
    if (playersTurn) {
      // The seat scores draws on the live board, as the computer opponent does.
      auto& live = const_cast<Tallowen::RummyBoard&>(*board);
      if (!seat || seatBoard != board) {
        seat.emplace(live, Tallowen::Difficulty::Medium, 5);
        seatBoard = board;
      }
      Tallowen::Move move = board->Stage() == GameStage::Draw
                                ? Tallowen::Move(seat->ChooseDraw(live))
                                : seat->ChooseMeldStageMove(live);
      app_.Runtime().FindFirst<TableView>()->MoveHandler.Raise(move);
    }
    if (!app_.Tap("Continue") && !app_.Tap("Wild")) app_.Advance(0.1);
  }
  EXPECT_TRUE(app_.Find("GameOverScene"));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, TableScenesTest,
    ::testing::Values(SceneCase{GameScenes::kRegular, GameMode::Regular},
                      SceneCase{GameScenes::kThreePlayers, GameMode::ThreePlayers},
                      SceneCase{GameScenes::kPartnership, GameMode::Partnership},
                      SceneCase{GameScenes::kPersian, GameMode::Persian},
                      SceneCase{GameScenes::kDealerGambit, GameMode::DealerGambit}),
    [](const ::testing::TestParamInfo<SceneCase>& param) {
      return std::string(Tallowen::Enums::Name(param.param.mode));
    });

}  // namespace
}  // namespace SceneTesting
