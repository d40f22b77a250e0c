/*
 * Checks what a hand offers its player: melds to lay, lay-offs onto the table and pile cards that
 * can be used. Each search runs on a hand but is given the board too, since mode, joker power and
 * table affect the answer. Most results are compared as short texts, so the order of cards inside
 * a meld counts. In these texts QH(0J) is joker 0J standing for QH.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures.h"
#include "rules/move_check.h"

namespace Tallowen {
namespace {

using Testing::MakeBoard;
using Testing::Position;

std::vector<std::string> Texts(const std::vector<RummyMeld>& melds) {
  std::vector<std::string> texts;
  texts.reserve(melds.size());
  for (const auto& meld : melds) texts.push_back(meld.Cards().ToShortString());
  return texts;
}

std::vector<std::string> Texts(const std::vector<MeldMove>& moves) {
  std::vector<std::string> texts;
  texts.reserve(moves.size());
  for (const auto& move : moves) texts.push_back(move.meld.Cards().ToShortString());
  return texts;
}

// Matches whole texts, so 5H,6H,7H is not found merely because 5H,6H,7H,0J is listed.
bool Has(const std::vector<std::string>& texts, std::string_view text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The melds are returned by value and so outlive the local board.
std::vector<RummyMeld> MeldsOf(const Position& position) {
  RummyBoard board = MakeBoard(position);
  return board.Hand(board.CurrentPlayer()).ComputePossibleMelds(board);
}

TEST(HandMelds, Candidates) {
  EXPECT_TRUE(MeldsOf({.hands = {"2C,5D,9S,KH,7C", "KC"}}).empty());
  // The ace closes the run above the king but is listed first. Comparing the whole list also shows
  // that no other meld is offered.
  EXPECT_EQ(Texts(MeldsOf({.hands = {"QH,KH,AH,3C", "KC"}})), std::vector<std::string>{"AH,QH,KH"});
  EXPECT_TRUE(Has(Texts(MeldsOf({.hands = {"KH,AH,0J", "KC"}})), "AH,QH(0J),KH"));
  EXPECT_TRUE(Has(Texts(MeldsOf({.hands = {"QH,AH,0J,5C", "KC"}})), "AH,QH,KH(0J)"));
  auto fours = Texts(MeldsOf({.hands = {"9C,9D,9S,9H,0J", "KC"}}));
  EXPECT_TRUE(Has(fours, "9C,9D,9S,9H"));
  // Four nines take 4 x 2 characters and 3 commas, 11 in all. A longer text would mean a joker
  // added to the full set or standing in for a nine, as 9C,9D,9S(0J) has 12.
  EXPECT_TRUE(std::none_of(fours.begin(), fours.end(),
                           [](const std::string& text) { return text.size() > 11; }));
  // The ace fits at both ends of this suit, yet the thirteen cards must give one run that counts
  // it once.
  auto thirteen = MeldsOf({.hands = {"AH,2H,3H,4H,5H,6H,7H,8H,9H,10H,JH,QH,KH", "KC"}});
  ASSERT_FALSE(thirteen.empty());
  EXPECT_EQ(thirteen[0].Count(), 13) << "a run of thirteen never wraps";
}

TEST(HandMelds, EveryCandidateIsAValidMeldAndTheHandStaysAsItWas) {
  RummyBoard board = MakeBoard({.hands = {"5H,7H,8H,0J,1J,7C,7D,QS,KS,AS,2S", "KC"}});
  // The search runs on the board's own hand, so the text taken before it also guards the order of
  // the cards.
  std::string before = board.Hand(PlayerId::One).ToShortString();
  auto melds = board.Hand(PlayerId::One).ComputePossibleMelds(board);
  EXPECT_GT(melds.size(), 10u);
  for (const auto& meld : melds) EXPECT_TRUE(meld.IsValidMeld()) << meld.ToString();
  EXPECT_EQ(board.Hand(PlayerId::One).ToShortString(), before);
}

TEST(HandMelds, DealerGambitPowers) {
  auto split = MeldsOf({.mode = GameMode::DealerGambit,
                        .hands = {"5H,6H,7H,9C,9D,9S,1J", "KC"},
                        .power = JokerType::DiscardSplit});
  for (const auto& meld : split) EXPECT_FALSE(meld.ContainsJokers()) << meld.ToString();
  // Fault: the Double copies of a full set are no melds, and neither is one natural card with
  // two jokers.
  auto doubled = Texts(MeldsOf({.mode = GameMode::DealerGambit,
                                .hands = {"5H,6H,7H,9C,9D,9S,9H,8C,8D,8S,1J,0J", "KC"},
                                .power = JokerType::Double}));
  EXPECT_TRUE(Has(doubled, "5H,6H,7H"));
  // Under Double a joker does not stand for a missing card but joins a finished meld as an extra
  // one.
  EXPECT_TRUE(Has(doubled, "5H,6H,7H,0J"));
  EXPECT_TRUE(Has(doubled, "9C,9D,9S,9H"));
  EXPECT_FALSE(Has(doubled, "9C,9D,9S,9H,0J"));
  EXPECT_TRUE(Has(doubled, "8C,8D,8S,0J"));
}

TEST(HandLayoffs, PassesGatherTheFollowingCards) {
  RummyBoard board = MakeBoard({.hands = {"5H,6H,7H,2C", "KC"}, .table = {"2H,3H,4H"}});
  // 6H fits once 5H is down, and 7H once 6H is, so one pass over the hand would not be enough. The
  // full chain is offered and its shorter beginnings are not.
  EXPECT_EQ(Texts(board.Hand(PlayerId::One).ComputePossibleLayoffs(board)),
            std::vector<std::string>{"5H,6H,7H"});
  // 7S fits the sevens, identifier 0, and the spade run, identifier 1.
  RummyBoard twice = MakeBoard({.hands = {"7S,2C", "KC"}, .table = {"7H,7D,7C", "4S,5S,6S"}});
  auto moves = twice.Hand(PlayerId::One).ComputePossibleLayoffs(twice);
  ASSERT_EQ(moves.size(), 1u) << "the same cards once, onto the first meld";
  EXPECT_EQ(moves[0].layoffId, 0);
}

TEST(HandLayoffs, JokerVariantOnlyWhenItTakesMoreCards) {
  RummyBoard board = MakeBoard({.hands = {"8H,10H,0J,2C", "KC"}, .table = {"5H,6H,7H"}});
  auto texts = Texts(board.Hand(PlayerId::One).ComputePossibleLayoffs(board));
  EXPECT_TRUE(Has(texts, "8H"));
  // The joker bridges 9H so that 10H can follow. It is listed as plain 0J, without the card it
  // stands for.
  EXPECT_TRUE(Has(texts, "8H,0J,10H"));
  RummyBoard none = MakeBoard({.mode = GameMode::DealerGambit,
                               .hands = {"8H,10H,0J,2C", "KC"},
                               .table = {"5H,6H,7H"},
                               .power = JokerType::Double});
  for (const auto& move : none.Hand(PlayerId::One).ComputePossibleLayoffs(none)) {
    EXPECT_FALSE(move.meld.ContainsJokers());
  }
}

// Fault: a joker variant that started from the plain lay-off spent a joker twice.
TEST(HandLayoffs, EveryLayoffLeavesAValidMeld) {
  // Reaching JH takes one joker, as 10H, and reaching 4H takes two, as 5H and 6H. The hand has
  // two, so both ends cannot be served in one lay-off.
  RummyBoard board = MakeBoard({.hands = {"4H,1J,JH,0J", "KC"}, .table = {"7H,8H,9H"}});
  auto moves = board.Hand(PlayerId::One).ComputePossibleLayoffs(board);
  EXPECT_FALSE(moves.empty());
  for (const auto& move : moves) {
    // A fresh copy of the table run for each lay-off, so they are tried separately and the board
    // stays as it is.
    RummyMeld joined = board.Melds()[0];
    for (const auto& card : move.meld) joined.AppendCard(card);
    EXPECT_TRUE(joined.IsValidMeld()) << move.meld.ToString();
    EXPECT_TRUE(CheckMove(board, Move{move})) << move.meld.ToString();
  }
}

TEST(HandDiscards, UsablePileCards) {
  RummyBoard one = MakeBoard({.hands = {"2C", "KC"}, .pile = "9S"});
  // 9S fits nothing here and still counts, because the top card of the pile can be taken without a
  // meld.
  EXPECT_EQ(one.Hand(PlayerId::One).ComputeDiscardMelds(one.DiscardPile(), one).size(), 1u);
  // 8H makes 6H 7H 8H and also goes onto the table's 9H 10H JH: listed twice.
  RummyBoard both =
      MakeBoard({.hands = {"6H,7H,2C", "KC"}, .pile = "8H,4D", .table = {"9H,10H,JH"}});
  auto usable = both.Hand(PlayerId::One).ComputeDiscardMelds(both.DiscardPile(), both);
  ASSERT_EQ(usable.size(), 3u);
  EXPECT_EQ(usable[1].ToShortString(), "8H");
  EXPECT_EQ(usable[2].ToShortString(), "8H");
}

// Fault: the deep card was found usable on the sorted hand but looked for on the unsorted one.
TEST(HandDiscards, DeepCardCanBeMeldedInTheTurnThatTakesIt) {
  // The single joker can serve as 8H to reach 9H, or as 4H to reach the 3H from the pile. The
  // lay-offs must include the second choice, or the card taken could not be laid.
  RummyBoard board = MakeBoard({.hands = {"KC", "9H,0J,2C"},
                                .pile = "3H,KS",
                                .table = {"5H,6H,7H"},
                                .stage = GameStage::Draw,
                                .current = PlayerId::Two});
  const auto& draws = board.GetPossibleDrawMoves();
  auto deep = std::find_if(draws.begin(), draws.end(), [](const DrawMove& draw) {
    return draw.drawType == DrawType::MeldDiscard && draw.card.ToShortString() == "3H";
  });
  ASSERT_NE(deep, draws.end());
  // Copied out of the board's list before ApplyMove changes the board.
  Move draw = *deep;
  ASSERT_TRUE(board.ApplyMove(draw));
  auto layoffs = board.Hand(PlayerId::Two).ComputePossibleLayoffs(board);
  EXPECT_TRUE(std::any_of(layoffs.begin(), layoffs.end(), [&](const MeldMove& move) {
    return move.meld.Cards().ContainsCard(*board.MeldCard());
  }));
}

TEST(PersianHand, JokersFormMeldsOfTheirOwn) {
  // A single result means that 5H,6H with a joker as 7H is not offered: in this mode jokers meld
  // among themselves.
  auto three = MeldsOf({.mode = GameMode::Persian, .hands = {"0J,1J,2J,5H,6H", "KC", "2C", "3C"}});
  ASSERT_EQ(three.size(), 1u);
  EXPECT_EQ(three[0].Type(), MeldType::Jokers);
  EXPECT_EQ(three[0].Count(), 3);
  EXPECT_TRUE(three[0].IsValidMeld());
  auto four = MeldsOf({.mode = GameMode::Persian, .hands = {"0J,1J,2J,3J", "KC", "2C", "3C"}});
  // The four jokers are offered together, without the smaller groups of three.
  ASSERT_EQ(four.size(), 1u);
  EXPECT_EQ(four[0].Count(), 4);
  EXPECT_TRUE(
      MeldsOf({.mode = GameMode::Persian, .hands = {"0J,1J,5H,6H", "K", "2C", "3C"}}).empty());
  auto naturals =
      MeldsOf({.mode = GameMode::Persian, .hands = {"5H,6H,7H,0J,1J", "KC", "2C", "3C"}});
  for (const auto& meld : naturals) {
    if (meld.Type() != MeldType::Jokers) {
      EXPECT_FALSE(meld.ContainsJokers()) << meld.ToString();
    }
  }
}

TEST(PersianHand, JokerLaysOffOntoJokers) {
  RummyBoard board = MakeBoard({.mode = GameMode::Persian,
                                .hands = {"3J,5H", "KC", "2C", "3C"},
                                .table = {"0J,1J,2J", "6H,7H,8H"}});
  auto texts = Texts(board.Hand(PlayerId::One).ComputePossibleLayoffs(board));
  EXPECT_TRUE(Has(texts, "3J"));
  EXPECT_TRUE(Has(texts, "5H"));
  // Two entries rule out a mixed lay-off such as 5H with 3J on the heart run.
  EXPECT_EQ(texts.size(), 2u);
}

}  // namespace
}  // namespace Tallowen
