/*
 * Builds unshuffled decks in a fixed order, drawing one identity per card as it goes. The card
 * order therefore also decides which identity each card gets from a given seed.
 */
#include "cards/deck.h"

namespace CardLibrary {
namespace {

constexpr PlayingCardSuit kDeckSuits[] = {PlayingCardSuit::Clubs, PlayingCardSuit::Diamonds,
                                          PlayingCardSuit::Spades, PlayingCardSuit::Hearts};

void AppendSuits(CardCollection& deck, Engine::Random& random) {
  for (auto suit : kDeckSuits) {
    for (int rank = kAce; rank <= kKing; ++rank) deck.AppendCard({rank, suit, NewCardId(random)});
  }
}

}  // namespace

// A count of zero or less gives an empty deck; 2 gives 104 cards.
CardCollection Deck::NewStandardDeck(int count, Engine::Random& random) {
  CardCollection deck;
  for (int i = 0; i < count; ++i) AppendSuits(deck, random);
  return deck;
}

CardCollection Deck::NewStandardJokerDeck(int count, Engine::Random& random) {
  CardCollection deck;
  for (int i = 0; i < count; ++i) {
    AppendSuits(deck, random);
    // The rank tells the two jokers apart; they are written "0J" and "1J".
    deck.AppendCard({0, PlayingCardSuit::Jokers, NewCardId(random)});
    deck.AppendCard({1, PlayingCardSuit::Jokers, NewCardId(random)});
  }
  return deck;
}

// SpiteMalice takes two packs and StandardJoker has 54 cards; types without a case give none.
std::optional<CardCollection> Deck::DeckFromType(DeckType type, Engine::Random& random) {
  switch (type) {
    case DeckType::Cribbage:
    case DeckType::Klondike:
      return NewStandardDeck(1, random);
    case DeckType::SpiteMalice:
      return NewStandardDeck(2, random);
    case DeckType::StandardJoker:
      return NewStandardJokerDeck(1, random);
    default:
      return std::nullopt;
  }
}

}  // namespace CardLibrary
