/*
 * Puts moves to CheckMove on prepared boards and checks the verdict, which is either legal or a
 * fault with a reason in words. A verdict depends on the stage, the turn and the cards at the
 * moment of asking, so tests that need a later state move the board on with ApplyMove in between.
 * Boards come from card texts through MakeBoard, or from a real deal that a second, fresh board is
 * asked to accept.
 */
#include "rules/move_check.h"

#include <gtest/gtest.h>

#include "cards/deck.h"
#include "fixtures.h"

namespace Tallowen {
namespace {

using Testing::CardMaker;
using Testing::Held;
using Testing::MakeBoard;
using Testing::MeldOfHand;
using Testing::OnPile;

// One board, in the meld stage with player One to move, serves every row. Player Four has no seat
// among two hands and so gets Seat rather than Turn, and a draw is refused for its stage although
// 4S does lie on the pile.
TEST(MoveCheck, RefusesWithTheReason) {
  RummyBoard board = MakeBoard({.hands = {"5H,6H,7H,8C,2D", "KC,9S"},
                                .pile = "3S,4S",
                                .table = {"9H,10H,JH"},
                                .stage = GameStage::Meld});
  CardMaker maker(5);
  struct Case {
    Move move;
    MoveFault fault;
  };
  // The same run without the multiplier passes at the end of this test, so the refusal can come
  // only from the 2 set here.
  MeldMove doubled = MeldOfHand(board, PlayerId::One, "5H,6H,7H");
  doubled.meld.SetMultiplier(2);
  const Case cases[] = {
      {DiscardMove{PlayerId::Two, Held(board, PlayerId::Two, "KC")}, MoveFault::Turn},
      {DiscardMove{PlayerId::Four, Held(board, PlayerId::One, "8C")}, MoveFault::Seat},
      {DiscardMove{PlayerId::One, maker.Card("KD")}, MoveFault::CardsHeld},
      {DrawMove{PlayerId::One, DrawType::Discard, OnPile(board, "4S")}, MoveFault::Stage},
      {MeldOfHand(board, PlayerId::One, "5H,6H,8C"), MoveFault::InvalidMeld},
      {MeldOfHand(board, PlayerId::One, "5H,8C", MeldType::Layoff, 0), MoveFault::LayoffDoesNotFit},
      {doubled, MoveFault::Multiplier},
      {UpturnMove{PlayerId::None, OnPile(board, "4S")}, MoveFault::NotAllowed},
      {DealerJokerMove{PlayerId::One, JokerType::Wild}, MoveFault::NotAllowed},
      {JokerBlockMove{PlayerId::One, Held(board, PlayerId::One, "2D")}, MoveFault::NotAllowed},
  };
  for (const auto& c : cases) {
    MoveCheck check = CheckMove(board, c.move);
    EXPECT_EQ(check.fault, c.fault) << check.reason;
    // A refusal must carry words as well as a code, whichever fault it is.
    EXPECT_FALSE(check.reason.empty());
  }
  EXPECT_TRUE(CheckMove(board, Move{MeldOfHand(board, PlayerId::One, "5H,6H,7H")}));
  EXPECT_FALSE(CheckMove(board, Move{MeldOfHand(board, PlayerId::One, "8C")}).Legal());
}

TEST(MoveCheck, DrawsAreThoseTheBoardOffers) {
  // The last card in a text is the top: 8S on the stock, JD on the pile. The 7H lies deeper but
  // completes a run with 5H and 6H, which is what lets it be drawn, while nothing in the hand goes
  // with 9D.
  RummyBoard board = MakeBoard({.hands = {"5H,6H,2C", "KC"},
                                .pile = "9D,7H,4S,JD",
                                .stock = "3C,8S",
                                .stage = GameStage::Draw});
  CardMaker maker(6);
  EXPECT_TRUE(CheckMove(board, Move{DrawMove{PlayerId::One, DrawType::Deck, maker.Card("8S")}}));
  EXPECT_FALSE(CheckMove(board, Move{DrawMove{PlayerId::One, DrawType::Deck, maker.Card("3C")}}))
      << "only the top of the stock";
  EXPECT_TRUE(
      CheckMove(board, Move{DrawMove{PlayerId::One, DrawType::MeldDiscard, maker.Card("7H")}}));
  EXPECT_FALSE(
      CheckMove(board, Move{DrawMove{PlayerId::One, DrawType::MeldDiscard, maker.Card("9D")}}))
      << "a deep card the hand cannot use";
  // This draw of the 7H has just passed, so the split flag and its joker are what make it refused.
  DrawMove split{PlayerId::One, DrawType::MeldDiscard, maker.Card("7H")};
  split.isSplitDiscard = true;
  split.joker = maker.Card("0J");
  EXPECT_EQ(CheckMove(board, Move{split}).fault, MoveFault::NotAllowed);
}

// Each device's board remembers only its own player's powerup of the hand, so the peer's powerup
// must pass whatever the local player did.
TEST(MoveCheck, PeerPowerupAfterTheLocalOne) {
  RummyBoard board = MakeBoard(
      {.type = GameType::Online, .hands = {"5H,9C", "KC,2D,0J"}, .stage = GameStage::Draw});
  CardMaker maker(9);
  // The powerup brings in a joker as an extra card, in the draw stage and before the normal draw.
  // The move must be applied, not just checked, or the second request would not be refused.
  Move mine = PowerupMove{PlayerId::One, PowerupType::Joker, maker.Card("2J")};
  ASSERT_TRUE(CheckMove(board, mine));
  ASSERT_TRUE(board.ApplyMove(mine));
  EXPECT_FALSE(
      CheckMove(board, Move{PowerupMove{PlayerId::One, PowerupType::Joker, maker.Card("2J")}}))
      << "one powerup a hand";
  // The top of the stock is the last index, so the stock must not be empty here. This draw and the
  // discard after it end One's turn, so that Two's powerup is judged on Two's own turn.
  Move draw = DrawMove{PlayerId::One, DrawType::Deck, board.Deck()[board.Deck().Count() - 1]};
  ASSERT_TRUE(board.ApplyMove(draw));
  Move discard = DiscardMove{PlayerId::One, Held(board, PlayerId::One, "9C")};
  ASSERT_TRUE(board.ApplyMove(discard));
  ASSERT_EQ(board.CurrentPlayer(), PlayerId::Two);
  Move theirs = PowerupMove{PlayerId::Two, PowerupType::Joker, maker.Card("2J")};
  EXPECT_TRUE(CheckMove(board, theirs)) << CheckMove(board, theirs).reason;
  ASSERT_TRUE(board.ApplyMove(theirs));
  // Two began with 0J and has just gained 2J, which makes the two jokers that block a third.
  EXPECT_FALSE(
      CheckMove(board, Move{PowerupMove{PlayerId::Two, PowerupType::Joker, maker.Card("2J")}}))
      << "a hand with two jokers takes no more";
}

// Each altered deal is a copy with one change to a deal the guest accepts, so the fault can be put
// down to that change.
TEST(MoveCheck, DealsMustBeTheModesDeck) {
  Engine::Random random(8);
  auto config =
      std::make_shared<RummyConfiguration>(RummyConfiguration::Plain(GameMode::DealerGambit));
  RummyBoard host(config, std::make_shared<NullBoardServices>());
  // Starting the hand also moves the host past its deal stage. That is why the host refuses the
  // same sound deal at the end with Stage and not with UnsoundDeal.
  DealMove deal = host.StartNewHand(random);
  RummyBoard guest(config, std::make_shared<NullBoardServices>());
  EXPECT_TRUE(CheckMove(guest, Move{deal}));
  DealMove shortHand = deal;
  shortHand.handCount = 7;
  EXPECT_EQ(CheckMove(guest, Move{shortHand}).fault, MoveFault::UnsoundDeal);
  DealMove noJoker = deal;
  // In this mode a dealer's joker belongs to the deal, beside the deck, so a deal without one is
  // unsound even with its deck untouched.
  noJoker.dealerJoker.reset();
  EXPECT_EQ(CheckMove(guest, Move{noJoker}).fault, MoveFault::UnsoundDeal);
  DealMove missing = deal;
  missing.deck.DealCard();
  EXPECT_EQ(CheckMove(guest, Move{missing}).fault, MoveFault::UnsoundDeal);
  DealMove twice = deal;
  // Overwriting one card with its neighbour keeps the deck's size right, so a check that merely
  // counted cards would miss it.
  twice.deck[0] = twice.deck[1];
  EXPECT_EQ(CheckMove(guest, Move{twice}).fault, MoveFault::UnsoundDeal);
  EXPECT_EQ(CheckMove(host, Move{deal}).fault, MoveFault::Stage);
}

}  // namespace
}  // namespace Tallowen
