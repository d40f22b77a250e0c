/*
 * Checks the card library from single cards up to collections, decks and the rectangles used for
 * hit tests. Cards are mostly parsed from short text such as "7H(0J)", a joker standing in for the
 * seven of hearts, and compared through the text they print. Identifiers are drawn from a seeded
 * generator, so two cards with the same face are still different cards, which the tests of
 * identity, finding and removing rely on.
 */
#include "cards/playing_card.h"

#include <gtest/gtest.h>

#include "cards/card_collection.h"
#include "cards/deck.h"
#include "cards/rectangle.h"
#include "platform/base/random.h"

namespace CardLibrary {
namespace {

// A failed parse is recorded with its text but does not stop the test: a default card comes back,
// so the caller never reads an empty optional.
PlayingCard Parse(std::string_view text, Engine::Random& random) {
  auto card = PlayingCard::Parse(text, NewCardId(random));
  EXPECT_TRUE(card) << text;
  return card.value_or(PlayingCard{});
}

TEST(PlayingCard, ShortFormsReadAndPrintBack) {
  Engine::Random random(1);
  struct Case {
    std::string_view text;
    int rank;
    PlayingCardSuit suit;
    CardType type;
  };
  const Case cases[] = {{"10S", 10, PlayingCardSuit::Spades, CardType::Regular},
                        {"1J", 1, PlayingCardSuit::Jokers, CardType::Regular},
                        {"0J", 0, PlayingCardSuit::Jokers, CardType::Regular},
                        {"AS", 1, PlayingCardSuit::Spades, CardType::Regular},
                        {"QD", 12, PlayingCardSuit::Diamonds, CardType::Regular},
                        {"7H(0J)", 7, PlayingCardSuit::Hearts, CardType::Wild},
                        {"10C(1J)", 10, PlayingCardSuit::Clubs, CardType::Wild}};
  for (const auto& c : cases) {
    PlayingCard card = Parse(c.text, random);
    EXPECT_EQ(card.Rank(), c.rank) << c.text;
    EXPECT_EQ(card.Suit(), c.suit) << c.text;
    EXPECT_EQ(card.Type(), c.type) << c.text;
    EXPECT_EQ(card.ToShortString(), c.text);
  }
  PlayingCard wild = Parse("7H(0J)", random);
  EXPECT_EQ(wild.PreviousRank(), 0);
  EXPECT_EQ(wild.PreviousSuit(), PlayingCardSuit::Jokers);
  // Empty text and an unclosed bracket give no card at all, rather than a partly read one.
  EXPECT_FALSE(PlayingCard::Parse("", NewCardId(random)));
  EXPECT_FALSE(PlayingCard::Parse("7H(0", NewCardId(random)));
  // A card without a suit prints with the jokers' letter, so its text does not read back as the
  // same suit.
  EXPECT_EQ(PlayingCard(5, PlayingCardSuit::None, NewCardId(random)).ToShortString(), "5J");
}

TEST(PlayingCard, WildTransformCommitsAndReverts) {
  Engine::Random random(2);
  PlayingCard joker(0, PlayingCardSuit::Jokers, NewCardId(random));
  joker.ApplyWildTransform(PlayingCardSuit::Hearts, 7);
  // Committing changes both the type and the text: the short form drops the joker, and the longer
  // form still shows it. Reverting then has no effect until the commit is undone.
  joker.CommitWildTransform();
  EXPECT_EQ(joker.ToShortString(), "7H");
  EXPECT_EQ(joker.ToShortStringWithJoker(), "7H(0J)");
  joker.RevertWildTransform();
  EXPECT_EQ(joker.Type(), CardType::Commited) << "a committed joker keeps standing in";
  joker.UndoWildTransformCommit();
  EXPECT_EQ(joker.ToShortString(), "7H(0J)");
  PlayingCard copy = joker;
  copy.RevertWildTransform();
  EXPECT_EQ(copy.ToShortString(), "0J");
  EXPECT_EQ(joker.ToShortString(), "7H(0J)") << "a copy reverts alone";
  PlayingCard regular(4, PlayingCardSuit::Clubs, NewCardId(random));
  // Reverting a card that was never transformed leaves it as it is.
  regular.RevertWildTransform();
  EXPECT_EQ(regular.ToShortString(), "4C");
}

TEST(PlayingCard, IdentityAndSameness) {
  Engine::Random random(3);
  PlayingCard card = Parse("7H", random);
  PlayingCard copy = card;
  // Parsing gives a new identifier, so Equals fails while IsSameCard, which goes by the face,
  // holds.
  PlayingCard parsed = Parse(card.ToShortString(), random);
  EXPECT_TRUE(copy.Equals(card));
  EXPECT_FALSE(parsed.Equals(card));
  EXPECT_TRUE(parsed.IsSameCard(card));
  PlayingCard joker = Parse("KC(0J)", random);
  PlayingCard king = Parse("KC", random);
  EXPECT_FALSE(joker.IsSameCard(king));
  EXPECT_FALSE(king.IsSameCard(joker));
  EXPECT_TRUE(joker.IsSameCard(Parse("0J", random)));
}

TEST(CardCollection, ParsesFindsAndMoves) {
  Engine::Random random(4);
  auto cards = CardCollection::Parse("7H,10S,0J", random);
  ASSERT_TRUE(cards);
  EXPECT_EQ(cards->ToShortString(), "7H,10S,0J");
  EXPECT_TRUE(CardCollection::Parse("", random)->Empty());
  EXPECT_FALSE(CardCollection::Parse("7H,,8H", random));
  EXPECT_FALSE(CardCollection::Parse("7H,", random));

  PlayingCard seven = (*cards)[0];
  EXPECT_TRUE(cards->ContainsCard(seven));
  // Finding goes by the face and gives a pointer into the collection; removing goes by identity,
  // so a freshly parsed 7H is found but cannot be removed.
  EXPECT_EQ(cards->FindCard(Parse("7H", random)), &(*cards)[0]);
  EXPECT_EQ(cards->FindCard(Parse("7H(1J)", random)), nullptr);
  EXPECT_FALSE(cards->RemoveCard(Parse("7H", random)));
  // An index past the end puts the card last, and DealCard takes from the end, so the seven is
  // dealt next.
  cards->MoveCardToIndex(seven, 10);
  EXPECT_EQ(cards->ToShortString(), "10S,0J,7H");
  EXPECT_EQ(cards->DealCard()->ToShortString(), "7H");
  EXPECT_EQ(cards->GetCardAtIndex(5), nullptr);
}

TEST(CardCollection, ShuffleSwapsTwoCardsHalfTheTime) {
  Engine::Random random(5);
  int swapped = 0;
  constexpr int kTries = 2000;
  for (int i = 0; i < kTries; ++i) {
    auto cards = *CardCollection::Parse("AS,2S", random);
    cards.Shuffle(random);
    swapped += cards[0].Rank() == 2 ? 1 : 0;
  }
  // About 1000 swaps are expected and 200 either way allowed; a shuffle that always or never swaps
  // would give 2000 or 0.
  EXPECT_NEAR(swapped, kTries / 2.0, kTries / 10.0);
  auto one = *CardCollection::Parse("AS", random);
  one.Shuffle(random);
  EXPECT_EQ(one.ToShortString(), "AS");
}

TEST(Deck, StandardJokerDeckEndsWithBothJokers) {
  Engine::Random random(6);
  CardCollection deck = Deck::NewStandardJokerDeck(1, random);
  EXPECT_EQ(deck.Count(), 54);
  EXPECT_EQ(deck[0].ToShortString(), "AC");
  // The deck is dealt from its end, so 1J is at index 53 and 0J at 52.
  EXPECT_EQ(deck.DealCard()->ToShortString(), "1J");
  EXPECT_EQ(deck.DealCard()->ToShortString(), "0J");
  EXPECT_FALSE(Deck::DeckFromType(DeckType::Pinochle, random));
  EXPECT_EQ(Deck::DeckFromType(DeckType::SpiteMalice, random)->Count(), 104);
  Engine::Random same(6);
  EXPECT_TRUE(Deck::NewStandardJokerDeck(1, same)[0].Equals(
      Deck::NewStandardJokerDeck(1, *std::make_unique<Engine::Random>(6))[0]))
      << "a seeded deck has the same identities";
}

TEST(Rectangle, HitTests) {
  Rectangle a{0, 0, 2, 2};
  EXPECT_TRUE(a.ContainsPoint(2.0f, 2.0f));
  EXPECT_TRUE(a.OverlapsRectangle({2, 0, 1, 1})) << "touching rectangles overlap";
  EXPECT_FALSE(a.OverlapsRectangle({2.5, 0, 1, 1}));
  // The shared part is 1 x 2, half of either rectangle's area of 4, and reaching the limit is
  // enough. In the next line it is 0.5 x 2, a quarter.
  EXPECT_TRUE(a.OverlapsRectangle({1, 0, 2, 2}, 0.5f));
  EXPECT_FALSE(a.OverlapsRectangle({1.5, 0, 2, 2}, 0.5f));
  EXPECT_FALSE(a.OverlapsRectangle({1, 1, 0, 0}, 0.0f));
  Rectangle empty;
  // An empty rectangle takes over the other one; a plain union with the origin would give x 0 and
  // height 6.
  empty.MergeWith({1, 2, 3, 4});
  EXPECT_EQ(empty.x, 1);
  EXPECT_EQ(empty.height, 4);
  a.MergeWith({1, 1, 2, 2});
  EXPECT_EQ(a.width, 3);
  EXPECT_EQ(a.height, 3);
}

}  // namespace
}  // namespace CardLibrary
