// Seat panels, orientation, and the game speed of the table view.

#include <gtest/gtest.h>

#include "core/local_data.h"
#include "core/settings_access_layer.h"
#include "rules/enums.h"
#include "rules/fixtures.h"
#include "table/cards/card_fan_controller.h"
#include "table/table_checker.h"
#include "table/table_view_fixture.h"
#include "table/view/move_animator.h"
#include "table/view/player_info.h"

namespace TableTesting {
namespace {

using Tallowen::GameMode;
using Tallowen::GameSpeed;
using Tallowen::PlayerId;
using Tallowen::Testing::Position;

class PanelTest : public TableViewTest {};

TEST_F(PanelTest, PanelsWriteTheirFigures) {
  Build(GameMode::Regular);
  PlayerInfo& mine = *view->Panel(PlayerId::One);
  PlayerInfo& theirs = *view->Panel(PlayerId::Two);
  // A deadwood of zero stands bare, and a count above it gets a minus sign, so 7 reads "-7" and
  // zero never reads "-0".
  mine.SetDeadwood(0);
  EXPECT_EQ(mine.deadwoodLabel->GetText(), "0");
  mine.SetDeadwood(7);
  EXPECT_EQ(mine.deadwoodLabel->GetText(), "-7");
  // A win score of zero stands for no target: the label falls back to the word "SCORE" instead of
  // "/0".
  mine.UpdateWinScore(0);
  EXPECT_EQ(mine.winScoreLabel->GetText(), "SCORE");
  mine.UpdateWinScore(250);
  EXPECT_EQ(mine.winScoreLabel->GetText(), "/250");
  // The player's panel counts down and ignores the waiting sign; the others only wait.
  view->UpdateMoveTimer(12.7f, true);  // no board yet: nothing
  EXPECT_FALSE(mine.timerIndicator->ActiveSelf());
  // Nor does the sort button, which has no hand to sort.
  ASSERT_TRUE(TapNode("Sort"));
  mine.UpdateWaitingIndicator(true);
  EXPECT_FALSE(mine.timerIndicator->ActiveSelf());
  theirs.UpdateTimer(5, true);
  EXPECT_FALSE(theirs.timerIndicator->ActiveSelf());
  view->DisplayWaitingIndicator();
  EXPECT_TRUE(theirs.timerIndicator->ActiveSelf());
  view->HideWaitingIndicators();
  EXPECT_FALSE(theirs.timerIndicator->ActiveSelf());

  Position p;
  p.hands = {"3H,4H,5H", "AC,AD,6C"};
  Load(p, false);
  // The seconds are cut, not rounded: 12.7 shows as "12" where rounding would give "13". The same
  // call did nothing above, before a board was loaded.
  view->UpdateMoveTimer(12.7f, true);
  EXPECT_TRUE(mine.timerIndicator->ActiveSelf());
  EXPECT_EQ(mine.timerLabel->GetText(), "12");
  driver.Frame();
  EXPECT_TRUE(mine.IsTurn());
  EXPECT_FALSE(theirs.IsTurn());
}

TEST_F(PanelTest, PartnersShowTheirTeamsScore) {
  Build(GameMode::Partnership);
  Position p;
  p.mode = GameMode::Partnership;
  p.hands = {"3H", "4H", "5H", "6H"};
  Tallowen::RummyBoard& game = Load(p, false);
  // Scores are set by way of the record: the board is written out, the score card edited, and a
  // new board built from it. A partnership keeps two scores for four seats, the first for One and
  // Three, the second for Two and Four.
  auto record = game.ToRecord();
  record.scoreCard.PlayerScores() = {120, 75};
  // The right side is built in full before the assignment replaces the old board, so the
  // configuration can still be read through game here. After this line the test goes through
  // *board only.
  board = std::make_unique<Tallowen::RummyBoard>(Tallowen::RummyBoard::FromRecord(
      record, game.SharedConfig(), std::make_shared<Tallowen::NullBoardServices>(), nullptr));
  // The view is loaded again because the scores belong to a new board object, not to the one it
  // was showing.
  view->LoadGame(*board);
  EXPECT_EQ(view->Panel(PlayerId::One)->scoreLabel->GetText(), "120");
  EXPECT_EQ(view->Panel(PlayerId::Three)->scoreLabel->GetText(), "120");
  EXPECT_EQ(view->Panel(PlayerId::Two)->scoreLabel->GetText(), "75");
  EXPECT_EQ(view->Panel(PlayerId::Four)->scoreLabel->GetText(), "75");
}

// Seat Two at the bottom of a three-seat table: new[0] = old[2], new[1] = old[0],
// new[2] = old[1], once however often it is asked.
TEST_F(PanelTest, OrientingRotatesTheSeatsOnce) {
  Build(GameMode::ThreePlayers);
  // The fans are remembered by their place on the screen before any turning, so the later checks
  // can tell which seat has moved to which place.
  CardFanController* bottom = view->HandFan(PlayerId::One);
  CardFanController* left = view->HandFan(PlayerId::Two);
  CardFanController* right = view->HandFan(PlayerId::Three);
  // Seat One is already at the bottom, so this call must leave the fans where they are.
  view->OrientViewForPlayer(PlayerId::One);
  EXPECT_EQ(view->HandFan(PlayerId::One), bottom);
  view->OrientViewForPlayer(PlayerId::Two);
  // A second rotation would show at once: seat Two would then hold the fan that began on the
  // right, not the bottom one.
  view->OrientViewForPlayer(PlayerId::Two);
  EXPECT_EQ(view->HandFan(PlayerId::Two), bottom);
  EXPECT_EQ(view->HandFan(PlayerId::One), right);
  EXPECT_EQ(view->HandFan(PlayerId::Three), left);
}

class SpeedTest : public TableViewTest {
 protected:
  // As a member of the derived fixture, this is built after the members of TableViewTest and
  // destroyed before them, and each test gets its own.
  Tallowen::LocalData data;
};

TEST_F(SpeedTest, TheViewFollowsTheSpeedSetting) {
  Build(GameMode::Regular);
  Position p;
  p.hands = {"3H,4H,5H,9C", "AC,AD,6C,6D"};
  // One speed setting with the figures expected of it: the fans' card speed, and the seconds from
  // handing a discard to the view until the view reports it done.
  struct Case {
    GameSpeed speed;
    float cardSpeed;
    float discardWait;
  };
  for (const Case c : {Case{GameSpeed::Normal, 0.8f, 1.0f}, Case{GameSpeed::Fast, 0.5f, 0.7f},
                       Case{GameSpeed::Zippy, 0.3f, 0.5f}}) {
    // The setting changes after the view was built, so the view has to follow it live; a value
    // read once in Build would fail from the second case on.
    Tallowen::SettingsAccessLayer::UpdateGameSpeed(c.speed);
    EXPECT_EQ(view->Speed(), c.speed);
    EXPECT_FLOAT_EQ(view->HandFan(PlayerId::One)->cardSpeed, c.cardSpeed);
    EXPECT_FLOAT_EQ(view->parts.deckFan->cardSpeed, c.cardSpeed);
    // Each case loads the position anew, since the discard of the case before has taken the 9C out
    // of the hand.
    Tallowen::RummyBoard& game = Load(p);
    Tallowen::Move discard =
        Tallowen::DiscardMove{PlayerId::One, Tallowen::Testing::Held(game, PlayerId::One, "9C")};
    ASSERT_TRUE(game.ApplyMove(discard));
    // The count is taken before the view gets the move, so that a completion during the call
    // itself is noticed too.
    const int before = completed;
    view->ApplyMove(discard);
    double elapsed = 0;
    // The limit of five seconds turns a move that never completes into a failed comparison below
    // instead of an endless loop.
    while (completed == before && elapsed < 5) {
      driver.Frame(0.01);
      elapsed += 0.01;
    }
    // Time advances in frames of 0.01, so the tolerance allows about three frames either way.
    EXPECT_NEAR(elapsed, c.discardWait, 0.03);
  }
}

// The move ends when its cards have joined their meld, also where the move's wait is shorter
// than their flight into it.
TEST_F(SpeedTest, AMeldMoveEndsWithItsCardsInTheMeld) {
  Build(GameMode::Regular);
  Position p;
  p.hands = {"3H,4H,5H,6H,9C,KD", "AC,AD,6C,6D"};
  for (const GameSpeed speed : {GameSpeed::Normal, GameSpeed::Fast, GameSpeed::Zippy}) {
    Tallowen::SettingsAccessLayer::UpdateGameSpeed(speed);
    Tallowen::RummyBoard& game = Load(p, false);
    Tallowen::Move meld = Tallowen::Testing::MeldOfHand(game, PlayerId::One, "3H,4H,5H");
    ASSERT_TRUE(game.ApplyMove(meld));
    int before = completed;
    view->ApplyMove(meld);
    while (completed == before) driver.Frame(0.01);
    EXPECT_TRUE(TableMatchesBoard(*view, game, false)) << Tallowen::Enums::Name(speed);
    // The 6H extends the run 3H to 5H. The layoff names its meld by unique id, which exists only
    // once the first move has been applied to the board, so the two moves cannot be prepared
    // together.
    Tallowen::Move layoff = Tallowen::Testing::MeldOfHand(
        game, PlayerId::One, "6H", Tallowen::MeldType::Layoff, game.Melds()[0].UniqueId());
    ASSERT_TRUE(game.ApplyMove(layoff));
    before = completed;
    view->ApplyMove(layoff);
    while (completed == before) driver.Frame(0.01);
    EXPECT_TRUE(TableMatchesBoard(*view, game, false)) << Tallowen::Enums::Name(speed);
  }
}

}  // namespace
}  // namespace TableTesting
