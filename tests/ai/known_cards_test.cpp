/*
 * Feeds hand-built moves to a KnownCards counter and checks what it then reports: the cards still
 * unseen, the cards a seat is known to hold, and the discard pile. A deal comes first, and the
 * cards of later moves are looked up in the dealt deck. Queries take the asking hand as an
 * argument, so one state gives different answers to different askers.
 */
#include "ai/known_cards.h"

#include <gtest/gtest.h>

#include "rules/fixtures.h"

namespace Tallowen {
namespace {

using Testing::CardMaker;

DrawMove Draw(PlayerId seat, DrawType type, const PlayingCard& card) {
  DrawMove draw;
  draw.player = seat;
  draw.drawType = type;
  draw.card = card;
  return draw;
}

class KnownCardsTest : public testing::Test {
 protected:
  // A deal of this deck; the counter sees the stock as it stood.
  void Deal(std::string_view deck) {
    DealMove deal;
    deal.deck = maker_.Cards(deck);
    dealt_ = deal.deck;
    known_.ApplyMove(deal);
  }
  // The face must be in the deck of the last Deal, as the lookup result is dereferenced at once.
  PlayingCard Dealt(std::string_view face) { return *dealt_.FindCard(maker_.Card(face)); }
  CardCollection DealtCards(std::string_view faces) {
    CardCollection cards;
    for (const auto& card : maker_.Cards(faces)) cards.AppendCard(*dealt_.FindCard(card));
    return cards;
  }

  CardMaker maker_;
  CardCollection dealt_;
  KnownCards known_{2};
};

TEST_F(KnownCardsTest, CountsUnseenCardsLessTheAskingHand) {
  Deal("5C,5D,5S,5H,6H,7H,0J,1J,KS");
  CardCollection hand = DealtCards("5C,6H,0J");
  // Four fives were dealt and the hand holds 5C, so 5D, 5S and 5H remain: 4 - 1 = 3.
  EXPECT_EQ(known_.CardsLeftForRank(5, hand), 3);
  EXPECT_EQ(known_.CardsLeftForSuit(7, PlayingCardSuit::Hearts, hand), 1);
  EXPECT_EQ(known_.CardsLeftForSuit(6, PlayingCardSuit::Hearts, hand), 0);
  EXPECT_EQ(known_.JokersLeft(hand), 1);
  // A card drawn from the stock stays unseen for everyone but its holder.
  known_.ApplyMove(Draw(PlayerId::Two, DrawType::Deck, Dealt("KS")));
  EXPECT_EQ(known_.CardsLeftForRank(CardLibrary::kKing, CardCollection()), 1);
  EXPECT_EQ(known_.CardsLeftForRank(CardLibrary::kKing, DealtCards("KS")), 0);
  EXPECT_TRUE(known_.KnownHand(PlayerId::Two).Empty());
}

TEST_F(KnownCardsTest, PileWindowCountsTheTopFiveOnly) {
  Deal("2C,3C,4C,5C,6C,7C,8C,2H");
  for (auto face : {"2H", "2C", "3C", "4C", "5C", "6C"}) {
    known_.ApplyMove(DiscardMove{PlayerId::One, Dealt(face)});
  }
  // 2H lies sixth from the top: seen for good.
  EXPECT_EQ(known_.CardsLeftForRank(2, CardCollection()), 1);
  // 2C is fifth from the top, the last place in the window, so it still counts as left. It is also
  // the one card behind the rank count of 1.
  EXPECT_EQ(known_.CardsLeftForSuit(2, PlayingCardSuit::Clubs, CardCollection()), 1);
  CardsLeftTally tally = known_.Tally(CardCollection());
  // The tally must agree with the single queries at every rank, including those with no card in
  // this deck, such as 9.
  for (int rank = 1; rank <= 13; ++rank) {
    EXPECT_EQ(tally.ForRank(rank), known_.CardsLeftForRank(rank, CardCollection())) << rank;
  }
}

TEST_F(KnownCardsTest, DeepDrawRecordsEveryCardTakenUntilMeldedOrDiscarded) {
  Deal("9D,7H,4S,JD,5H,6H,AS");
  known_.ApplyMove(UpturnMove{PlayerId::None, Dealt("9D")});
  for (auto face : {"7H", "4S", "JD"}) known_.ApplyMove(DiscardMove{PlayerId::One, Dealt(face)});
  DrawMove draw = Draw(PlayerId::Two, DrawType::MeldDiscard, Dealt("7H"));
  // The pile is 9D,7H,4S,JD, so reaching down to 7H takes the two cards above it as well, and 9D
  // stays.
  draw.handCards = DealtCards("JD,4S");
  known_.ApplyMove(draw);
  EXPECT_EQ(known_.KnownHand(PlayerId::Two).ToShortString(), "7H,JD,4S");
  EXPECT_EQ(known_.DiscardPile().ToShortString(), "9D");

  // 5H and 6H were not known to be in this hand. Melding them still takes 6H out of the unseen
  // cards, while 7H leaves the known hand.
  MeldMove meld{PlayerId::Two, CardMaker::MeldOf(DealtCards("5H,6H,7H")), -1};
  known_.ApplyMove(meld);
  known_.ApplyMove(DiscardMove{PlayerId::Two, Dealt("JD")});
  EXPECT_EQ(known_.KnownHand(PlayerId::Two).ToShortString(), "4S");
  EXPECT_EQ(known_.CardsLeftForSuit(6, PlayingCardSuit::Hearts, CardCollection()), 0);
  EXPECT_EQ(known_.DiscardPile().ToShortString(), "9D,JD");
}

TEST_F(KnownCardsTest, OtherMovesChangeNothingAndADealClearsTheFirstTwoSeats) {
  KnownCards four(4);
  DealMove deal;
  deal.deck = maker_.Cards("2C,3C,4C,0J");
  four.ApplyMove(deal);
  four.ApplyMove(DiscardMove{PlayerId::One, deal.deck[0]});
  four.ApplyMove(Draw(PlayerId::Two, DrawType::Discard, deal.deck[0]));
  four.ApplyMove(DiscardMove{PlayerId::Two, deal.deck[1]});
  four.ApplyMove(Draw(PlayerId::Three, DrawType::Discard, deal.deck[1]));
  std::string before = four.CardsLeft().ToShortString() + "|" + four.DiscardPile().ToShortString();
  four.ApplyMove(PowerupMove{PlayerId::One, PowerupType::Joker, deal.deck[3]});
  four.ApplyMove(JokerBlockMove{PlayerId::One, deal.deck[3]});
  four.ApplyMove(DealerJokerMove{PlayerId::One, JokerType::Double});
  EXPECT_EQ(four.CardsLeft().ToShortString() + "|" + four.DiscardPile().ToShortString(), before);

  // All four cards count as left again after the new deal, although seat Three still shows 3C from
  // the hand before.
  four.ApplyMove(deal);
  EXPECT_TRUE(four.KnownHand(PlayerId::Two).Empty());
  EXPECT_EQ(four.KnownHand(PlayerId::Three).ToShortString(), "3C") << "kept as the scoring reads";
  EXPECT_EQ(four.CardsLeft().Count(), 4);
}

}  // namespace
}  // namespace Tallowen
