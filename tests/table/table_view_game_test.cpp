// Whole games of every mode played through the table view: after every animation the cards on
// the table are the board's.

#include <gtest/gtest.h>

#include <set>

#include "platform/base/random.h"
#include "rules/enums.h"
#include "rules/random_player.h"
#include "table/table_checker.h"
#include "table/table_view_fixture.h"

namespace TableTesting {
namespace {

using Tallowen::GameMode;
using Tallowen::GameStage;

// Each mode listed at the end of the file runs both tests, and each run builds its own view and
// board from GetParam().
class WholeGame : public TableViewTest, public ::testing::WithParamInterface<GameMode> {};

TEST_P(WholeGame, TheTableShowsTheBoardAfterEveryMove) {
  const GameMode mode = GetParam();
  Build(mode);
  Tallowen::RummyBoard& game = NewBoard(mode);
  view->LoadGame(game);
  Engine::Random random(11);
  Tallowen::RandomPlayer player(29);
  int moves = 0;
  // The limit keeps a game that stops making progress from hanging the run: the loop ends after
  // 5000 moves and the stage check behind it fails.
  constexpr int kMoveLimit = 5000;
  while (game.Stage() != GameStage::GameOver && moves < kMoveLimit) {
    ++moves;
    // The player's turns open as the controller opens them: the view stages what it must.
    const bool playerTurn = game.CurrentPlayerType() == Tallowen::PlayerType::User &&
                            (game.Stage() == GameStage::Draw || game.Stage() == GameStage::Meld ||
                             game.Stage() == GameStage::MeldDiscard);
    if (playerTurn) {
      view->EnableMove();
      Settle();
      ASSERT_TRUE(TableMatchesBoard(*view, game, true)) << "turn opened at move " << moves;
    }
    // The count is taken before the view gets its move, because RunUntilCompleted waits for it to
    // rise. Read afterwards, it could already include a completion raised inside ApplyMove, and
    // the wait would run to its limit.
    const int before = completed;
    switch (game.Stage()) {
      case GameStage::Deal:
        // StartNewHand has already changed the board when it returns the move, so the view gets
        // the move directly; Play would apply it to the board a second time.
        view->ApplyMove(game.StartNewHand(random));
        ASSERT_TRUE(RunUntilCompleted(before));
        break;
      case GameStage::UpTurn:
        view->ApplyMove(game.DiscardUpturnCard());
        ASSERT_TRUE(RunUntilCompleted(before));
        break;
      case GameStage::DealerSelect:
        ASSERT_TRUE(Play(player.ChooseDealerJoker(game)));
        break;
      case GameStage::Draw:
        ASSERT_TRUE(Play(player.ChooseDraw(game)));
        break;
      case GameStage::Meld:
      case GameStage::MeldDiscard:
        ASSERT_TRUE(Play(player.ChooseMeldStageMove(game)));
        break;
      case GameStage::HandOver:
        // No completion is awaited here. The view is told while the board is still in HandOver,
        // and EndHand then takes the board out of that stage so that the loop can go on.
        view->DisplayHandOver();
        game.EndHand();
        break;
      case GameStage::GameOver:
        break;
    }
    ASSERT_TRUE(TableMatchesBoard(*view, game, true))
        << Tallowen::Enums::Name(mode) << " after move " << moves;
  }
  EXPECT_EQ(game.Stage(), GameStage::GameOver);
}

// A game resumed at any stage (or an online game rebuilt) shows the board as it stands, and an
// empty table in the Deal stage until the deal arrives.
TEST_P(WholeGame, LoadingAtAnyStageRebuildsTheTable) {
  const GameMode mode = GetParam();
  Build(mode);
  Tallowen::RummyBoard& game = NewBoard(mode);
  Engine::Random random(5);
  Tallowen::RandomPlayer player(8);
  std::set<GameStage> seen;
  for (int moves = 0; moves < 400 && game.Stage() != GameStage::GameOver; ++moves) {
    // The board advances below without the view hearing of it, so the table can match only if
    // LoadGame rebuilds it from the board.
    view->LoadGame(game);
    driver.Frame();
    seen.insert(game.Stage());
    if (game.Stage() == GameStage::Deal) {
      EXPECT_TRUE(view->GetNode().GetComponentsInChildren<CardController>().empty());
    } else {
      ASSERT_TRUE(TableMatchesBoard(*view, game)) << "loaded at move " << moves;
    }
    Tallowen::Move move;
    switch (game.Stage()) {
      case GameStage::Deal:
        game.StartNewHand(random);
        // The board has made this step itself; falling out of the switch would apply the still
        // default move.
        continue;
      case GameStage::UpTurn:
        game.DiscardUpturnCard();
        continue;
      case GameStage::HandOver:
        game.EndHand();
        continue;
      case GameStage::DealerSelect:
        move = player.ChooseDealerJoker(game);
        break;
      case GameStage::Draw:
        move = player.ChooseDraw(game);
        break;
      // Meld and MeldDiscard come here. GameOver cannot, since the loop condition stops it first.
      default:
        move = player.ChooseMeldStageMove(game);
        break;
    }
    ASSERT_TRUE(game.ApplyMove(move));
  }
  // Without this check, 400 steps that kept to a few stages would pass having tested little.
  EXPECT_TRUE(seen.contains(GameStage::Draw) && seen.contains(GameStage::Meld) &&
              seen.contains(GameStage::HandOver));
}

INSTANTIATE_TEST_SUITE_P(EveryMode, WholeGame,
                         ::testing::Values(GameMode::Regular, GameMode::ThreePlayers,
                                           GameMode::Partnership, GameMode::Persian,
                                           GameMode::DealerGambit, GameMode::Speed),
                         [](const auto& param) {
                           // GoogleTest needs suffixes that are unique and free of spaces and
                           // punctuation, which the mode names provide.
                           return std::string(Tallowen::Enums::Name(param.param));
                         });

}  // namespace
}  // namespace TableTesting
