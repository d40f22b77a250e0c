// A restless player on the table view: random taps and drags on cards, buttons and felt, window
// resizes, also in the middle of animations, while the game runs as the controller runs it. Every
// move the view raises must be legal, and after every animation the table shows the board.

#include <gtest/gtest.h>

#include "platform/base/random.h"
#include "platform/scene/button.h"
#include "platform/scene/input_events.h"
#include "rules/enums.h"
#include "rules/move_check.h"
#include "rules/playout.h"
#include "rules/random_player.h"
#include "table/table_checker.h"
#include "table/table_view_fixture.h"

namespace TableTesting {
namespace {

using Engine::Vec2;
using Tallowen::GameMode;
using Tallowen::GameStage;
using Tallowen::PlayerType;

// Plays one whole game for each mode. The helpers choose where and how to poke at the table; the
// test body plays the controller's part and judges what the view raises.
class RestlessTable : public TableViewTest, public ::testing::WithParamInterface<GameMode> {
 protected:
  // Range leaves out its upper end, as the list indexing below relies on, so the point stays
  // inside the window after any resize.
  Vec2 AnyPoint() {
    return {static_cast<float>(random.Range(0, runtime.WindowWidth())),
            static_cast<float>(random.Range(0, runtime.WindowHeight()))};
  }
  // Somewhere a player would aim: a card, a button, or anywhere.
  Vec2 AnyTarget() {
    // Of ten picks, 0 to 5 aim at a card, 6 to 8 at a button and 9 anywhere. When the table has no
    // card or button to aim at, the pick falls through to AnyPoint.
    const int pick = random.Range(0, 10);
    if (pick < 6) {
      auto cards = view->GetNode().GetComponentsInChildren<CardController>();
      if (!cards.empty()) {
        auto* card = cards[static_cast<size_t>(random.Range(0, static_cast<int>(cards.size())))];
        // The aim is shifted by -80 to 19 from the card's centre, so it often lands off the centre
        // and sometimes beside the card.
        return card->GetNode().ScreenCenter() + Vec2{static_cast<float>(random.Range(-80, 20)), 0};
      }
    } else if (pick < 9) {
      auto buttons = view->GetNode().GetComponentsInChildren<Engine::Button>();
      if (!buttons.empty()) {
        return buttons[static_cast<size_t>(random.Range(0, static_cast<int>(buttons.size())))]
            ->GetNode()
            .ScreenCenter();
      }
    }
    return AnyPoint();
  }
  void Act() {
    // Of twenty actions, 0 to 8 are taps, 9 to 17 drags, and 18 and 19 window resizes.
    const int action = random.Range(0, 20);
    if (action < 9) {
      driver.TapAt(AnyTarget());
    } else if (action < 18) {
      const Vec2 from = AnyTarget(), to = AnyTarget();
      const int steps = random.Range(1, 6);
      runtime.HandleInput(Engine::PointerMove{Engine::kMousePointer, from.x, from.y});
      runtime.HandleInput(Engine::PointerDown{Engine::kMousePointer, from.x, from.y});
      for (int i = 1; i <= steps; ++i) {
        // The drag runs in equal parts: with four steps the pointer stands at a quarter, a half,
        // three quarters and then the target, where it is released. A frame after each move lets
        // the view react and animations go on under the drag.
        const Vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        runtime.HandleInput(Engine::PointerMove{Engine::kMousePointer, at.x, at.y});
        driver.Frame(0.02);
      }
      runtime.HandleInput(Engine::PointerUp{Engine::kMousePointer, to.x, to.y});
    } else {
      const int sizes[][2] = {{1920, 1080}, {1024, 768}, {2560, 1080}, {1280, 720}};
      const auto& size = sizes[random.Range(0, 4)];
      runtime.SetWindowSize(size[0], size[1]);
    }
    // One frame of 0.01 to 0.11 seconds, short enough for the next action to fall in the middle of
    // an animation.
    driver.Frame(0.01 * random.Range(1, 12));
  }

  // The seed depends on the mode alone, so a failing run repeats exactly. The same generator also
  // deals the hands, so an added or removed draw in the helpers changes the whole game that
  // follows.
  Engine::Random random{static_cast<std::uint64_t>(GetParam()) * 7919 + 3};
};

TEST_P(RestlessTable, EveryRaisedMoveIsLegalAndTheTableKeepsToTheBoard) {
  const GameMode mode = GetParam();
  Build(mode);
  Tallowen::RummyBoard& game = NewBoard(mode);
  view->LoadGame(game);
  Tallowen::RandomPlayer player(static_cast<std::uint64_t>(mode) + 41);
  // busy holds from handing a move to the view until its completion is seen; turnOpen tells that
  // the user's turn has been enabled in the view; idle counts the steps that turn has waited.
  bool busy = false, turnOpen = false;
  int idle = 0, seen = completed, playerMoves = 0;
  // The board takes the move first, and the view then animates it. ASSERT_TRUE returns from the
  // lambda only, which must therefore return void; after a refused move the view gets nothing and
  // busy is unchanged.
  auto start = [&](Tallowen::Move move) {
    ASSERT_TRUE(game.ApplyMove(move)) << Tallowen::MoveText(move);
    view->ApplyMove(move);
    busy = true;
    turnOpen = false;
  };
  constexpr int kSteps = 6000;
  for (int step = 0; step < kSteps && game.Stage() != GameStage::GameOver; ++step) {
    // A completion is noticed at the start of the next step, and the table is compared before
    // another move can change the board.
    if (completed != seen) {
      seen = completed;
      busy = false;
      ASSERT_TRUE(TableMatchesBoard(*view, game)) << "step " << step;
    }
    if (!busy) {
      // The seat index is tested first, so the player's type is asked only when there is a current
      // seat.
      const bool users =
          game.IsSeatIndex(game.CurrentPlayer()) && game.CurrentPlayerType() == PlayerType::User;
      switch (game.Stage()) {
        case GameStage::Deal:
          // The board makes this move itself and returns it, so it goes straight to the view;
          // start would apply it a second time.
          view->ApplyMove(game.StartNewHand(random));
          busy = true;
          break;
        case GameStage::UpTurn:
          view->ApplyMove(game.DiscardUpturnCard());
          busy = true;
          break;
        // No move is animated here, so busy stays false and the next step goes on with the stage
        // that EndHand leaves.
        case GameStage::HandOver:
          view->DisplayHandOver();
          game.EndHand();
          break;
        case GameStage::DealerSelect:
          start(player.ChooseDealerJoker(game));
          break;
        case GameStage::Draw:
        case GameStage::Meld:
        case GameStage::MeldDiscard:
          if (!users) {
            start(game.Stage() == GameStage::Draw ? Tallowen::Move(player.ChooseDraw(game))
                                                  : player.ChooseMeldStageMove(game));
          } else if (!turnOpen) {
            view->EnableMove();
            turnOpen = true;
            // Counting starts anew with each opened turn. The 61st waiting step plays the move, so
            // a turn that the random taps never finish cannot stall the game.
            idle = 0;
          } else if (++idle > 60) {
            // The turn timer: the player's move is made for them.
            view->DisableTouch();
            start(game.Stage() == GameStage::Draw ? Tallowen::Move(player.ChooseDraw(game))
                                                  : player.ChooseMeldStageMove(game));
          }
          break;
        case GameStage::GameOver:
          break;
      }
    }
    if (game.Stage() == GameStage::GameOver) break;
    // Cleared right before the action, so the lists hold only what this step's input raised.
    raised.clear();
    undos.clear();
    Act();
    ASSERT_LE(raised.size() + undos.size(), 1u) << "one tap, one move";
    if (!raised.empty()) {
      ASSERT_FALSE(busy) << "a move raised during an animation";
      // The move is judged on the position it was raised in, so this must come before start
      // changes the board.
      const Tallowen::MoveCheck check = Tallowen::CheckMove(game, raised[0]);
      ASSERT_TRUE(check.Legal()) << Tallowen::MoveText(raised[0]) << ": " << check.reason;
      ++playerMoves;
      start(raised[0]);
    } else if (!undos.empty()) {
      // An undo also goes to the board first. Closing the turn makes the loop enable it again once
      // the animation is done, with a fresh idle count.
      ASSERT_TRUE(game.UndoDrawMove(undos[0]));
      view->UndoMove(undos[0]);
      busy = true;
      turnOpen = false;
    }
  }
  // Guards against an empty success: if the taps raised next to no moves, the legality checks
  // above would have proved little.
  EXPECT_GT(playerMoves, 10) << Tallowen::Enums::Name(mode);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, RestlessTable,
                         ::testing::Values(GameMode::Regular, GameMode::ThreePlayers,
                                           GameMode::Partnership, GameMode::Persian,
                                           GameMode::DealerGambit, GameMode::Speed),
                         [](const auto& param) {
                           // The mode's name becomes the end of the test's name, so it must be
                           // unique and hold only characters that GoogleTest accepts there.
                           return std::string(Tallowen::Enums::Name(param.param));
                         });

}  // namespace
}  // namespace TableTesting
