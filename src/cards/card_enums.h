#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace CardLibrary {

enum class CardState : std::int32_t { FaceUp = 0, FaceDown = 1 };
BOOST_DESCRIBE_ENUM(CardState, FaceUp, FaceDown)

// Commited is the stored spelling of a joker fixed on the table; Trump exists only as a value.
enum class CardType : std::int32_t { Regular = 0, Wild = 1, Commited = 2, Trump = 3 };
BOOST_DESCRIBE_ENUM(CardType, Regular, Wild, Commited, Trump)

// Jokers is the suit of every joker that stands for nothing; None marks a missing suit.
enum class PlayingCardSuit : std::int32_t {
  None = -1,
  Clubs = 0,
  Diamonds = 1,
  Spades = 2,
  Hearts = 3,
  Jokers = 4
};
BOOST_DESCRIBE_ENUM(PlayingCardSuit, None, Clubs, Diamonds, Spades, Hearts, Jokers)

enum class CardSort : std::int32_t { RankSuit = 0, SuitRank = 1 };
BOOST_DESCRIBE_ENUM(CardSort, RankSuit, SuitRank)

enum class DeckType : std::int32_t {
  Cribbage = 0,
  SpiteMalice = 1,
  Klondike = 2,
  Pinochle = 3,
  DoublePinochle = 4,
  Spiderette1Suit = 5,
  Spiderette2Suits = 6,
  Spider1Suit = 7,
  Spider2Suits = 8,
  StandardJoker = 9
};
BOOST_DESCRIBE_ENUM(DeckType, Cribbage, SpiteMalice, Klondike, Pinochle, DoublePinochle,
                    Spiderette1Suit, Spiderette2Suits, Spider1Suit, Spider2Suits, StandardJoker)

inline constexpr int kSuitCount = 4;
inline constexpr int kAce = 1;
inline constexpr int kJack = 11;
inline constexpr int kQueen = 12;
inline constexpr int kKing = 13;

}  // namespace CardLibrary
