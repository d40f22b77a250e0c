// Each fault of the rules that was mended, with the position that showed it.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "rules/move_check.h"

namespace Tallowen {
namespace {

using Testing::CardMaker;
using Testing::CountingServices;
using Testing::Held;
using Testing::MakeBoard;
using Testing::MeldOfHand;
using Testing::OnPile;

// A board copy never saves, posts, records or writes settings.
TEST(RulesFault, SimulationCopiesReachNothingOutside) {
  auto services = std::make_shared<CountingServices>();
  RummyBoard board = MakeBoard({.hands = {"5H,6H,7H", "KC,9D"}, .pile = "2S"}, services);
  RummyBoard copy = board.SimulationCopy();
  Move meld = MeldOfHand(copy, PlayerId::One, "5H,6H,7H");
  ASSERT_TRUE(copy.ApplyMove(meld));
  copy.EndHand();
  copy.ForfeitForPlayer(PlayerId::One, false);
  EXPECT_EQ(services->saves + services->notices + services->records + services->settings, 0);
  Move real = MeldOfHand(board, PlayerId::One, "5H,6H,7H");
  ASSERT_TRUE(board.ApplyMove(real));
  EXPECT_GT(services->saves, 0);
  EXPECT_GT(services->notices, 0);
}

// After a joker block or a split, the card taken from the top of the pile can be the only card
// left; it must then be free to discard.
TEST(RulesFault, DrawnCardAloneCanBeDiscarded) {
  RummyBoard blocked = MakeBoard({.mode = GameMode::DealerGambit,
                                  .hands = {"1J", "KC,2C"},
                                  .pile = "9H,KS",
                                  .stage = GameStage::Draw,
                                  .dealerJoker = "0J"});
  Move draw = DrawMove{PlayerId::One, DrawType::Discard, OnPile(blocked, "KS")};
  ASSERT_TRUE(blocked.ApplyMove(draw));
  Move block = JokerBlockMove{PlayerId::One, Held(blocked, PlayerId::One, "1J")};
  ASSERT_TRUE(CheckMove(blocked, block)) << CheckMove(blocked, block).reason;
  ASSERT_TRUE(blocked.ApplyMove(block));
  EXPECT_FALSE(blocked.DrawnCard());
  EXPECT_TRUE(
      CheckMove(blocked, Move{DiscardMove{PlayerId::One, Held(blocked, PlayerId::One, "KS")}}));

  RummyBoard split = MakeBoard({.mode = GameMode::DealerGambit,
                                .hands = {"1J", "KC,2C"},
                                .pile = "9H,KS",
                                .stage = GameStage::Draw,
                                .power = JokerType::DiscardSplit,
                                .dealerJoker = "0J"});
  DrawMove splitDraw{PlayerId::One, DrawType::Discard, OnPile(split, "KS")};
  splitDraw.isSplitDiscard = true;
  splitDraw.joker = Held(split, PlayerId::One, "1J");
  Move move = splitDraw;
  ASSERT_TRUE(CheckMove(split, move)) << CheckMove(split, move).reason;
  ASSERT_TRUE(split.ApplyMove(move));
  EXPECT_EQ(split.Hand(PlayerId::One).ToShortString(), "KS");
  EXPECT_FALSE(split.DrawnCard());
}

// Undoing a draw after a meld, lay-off or block would bring back cards that lie on the table.
TEST(RulesFault, NoUndoOnceSomethingWasLaid) {
  RummyBoard board =
      MakeBoard({.hands = {"5H,6H,7H,2C", "KC"}, .pile = "9D", .stage = GameStage::Draw});
  Move draw = DrawMove{PlayerId::One, DrawType::Discard, OnPile(board, "9D")};
  ASSERT_TRUE(board.ApplyMove(draw));
  EXPECT_TRUE(board.CanUndoDraw());
  Move meld = MeldOfHand(board, PlayerId::One, "5H,6H,7H");
  ASSERT_TRUE(board.ApplyMove(meld));
  EXPECT_FALSE(board.CanUndoDraw());
  EXPECT_FALSE(board.UndoDrawMove(std::get<DrawMove>(draw)));
  EXPECT_EQ(board.Hand(PlayerId::One).ToShortString(), "2C,9D");
  EXPECT_TRUE(board.DiscardPile().Empty());

  RummyBoard blocked = MakeBoard({.mode = GameMode::DealerGambit,
                                  .hands = {"1J,4C", "KC"},
                                  .pile = "9D",
                                  .stage = GameStage::Draw,
                                  .dealerJoker = "0J"});
  Move second = DrawMove{PlayerId::One, DrawType::Discard, OnPile(blocked, "9D")};
  ASSERT_TRUE(blocked.ApplyMove(second));
  Move block = JokerBlockMove{PlayerId::One, Held(blocked, PlayerId::One, "1J")};
  ASSERT_TRUE(blocked.ApplyMove(block));
  EXPECT_FALSE(blocked.UndoDrawMove(std::get<DrawMove>(second)));
}

// A new meld whose identifier the table already holds takes the largest table identifier plus
// one, so that both devices of an online game agree.
TEST(RulesFault, ClashingMeldIdentifiersFollowTheTable) {
  RummyBoard board = MakeBoard(
      {.hands = {"5C,6C,7C,9D,9S,9H,2D", "KC"}, .table = {"5H,6H,7H", "QS,KS,AS", "2H,3H,4H"}});
  MeldMove clashing = MeldOfHand(board, PlayerId::One, "5C,6C,7C");
  clashing.meld.SetUniqueId(1);
  Move first = clashing;
  ASSERT_TRUE(board.ApplyMove(first));
  EXPECT_EQ(std::get<MeldMove>(first).meld.UniqueId(), 3);
  Move second = MeldOfHand(board, PlayerId::One, "9D,9S,9H");
  ASSERT_TRUE(board.ApplyMove(second));
  EXPECT_EQ(board.Melds().back().UniqueId(), 4);
  EXPECT_EQ(board.Melds().size(), 5u);
}

// Each board card answers for one card of a received meld, even where two jokers share a face.
TEST(RulesFault, ReceivedMeldMatchesEachCardOnce) {
  RummyBoard board = MakeBoard({.hands = {"5H,6H,2J,2J,9C", "KC"}});
  CardMaker peer(77);
  RummyMeld received(MeldType::Unknown, GameMode::Regular);
  for (const auto& card : peer.Cards("5H,6H,7H(2J),8H(2J)")) received.AppendCard(card);
  Move move = MeldMove{PlayerId::One, received, -1};
  ASSERT_TRUE(CheckMove(board, move)) << CheckMove(board, move).reason;
  ASSERT_TRUE(board.ApplyMove(move));
  EXPECT_EQ(board.Hand(PlayerId::One).ToShortString(), "9C");
  EXPECT_EQ(board.Melds()[0].Count(), 4);
  const auto& laid = board.Melds()[0];
  EXPECT_FALSE(laid[2].Equals(laid[3]));
}

// A move whose cards the board cannot find leaves it unchanged.
TEST(RulesFault, UnknownCardsLeaveTheBoardUnchanged) {
  RummyBoard board = MakeBoard({.hands = {"5H,6H,7H,2C", "KC"}, .pile = "9D"});
  CardMaker stranger(99);
  Move discard = DiscardMove{PlayerId::One, stranger.Card("KD")};
  EXPECT_FALSE(board.ApplyMove(discard));
  MeldMove meld = MeldOfHand(board, PlayerId::One, "5H,6H");
  RummyMeld withStranger = meld.meld;
  withStranger.AppendCard(stranger.Card("7S"));
  Move bad = MeldMove{PlayerId::One, withStranger, -1};
  EXPECT_FALSE(board.ApplyMove(bad));
  EXPECT_EQ(board.Hand(PlayerId::One).Count(), 4);
  EXPECT_TRUE(board.Melds().empty());
  EXPECT_EQ(board.MeldCount(), 0);
}

}  // namespace
}  // namespace Tallowen
