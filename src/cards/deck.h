#pragma once

#include <optional>

#include "cards/card_collection.h"

namespace CardLibrary {

// Builds the cards of a new stock: every card Regular, face down, with an identity from `random`.
class Deck {
 public:
  // `count` times Clubs, Diamonds, Spades, Hearts, each ace to king.
  static CardCollection NewStandardDeck(int count, Engine::Random& random);
  // As above, each copy followed by the jokers of rank 0 and 1.
  static CardCollection NewStandardJokerDeck(int count, Engine::Random& random);
  static std::optional<CardCollection> DeckFromType(DeckType type, Engine::Random& random);
};

}  // namespace CardLibrary
