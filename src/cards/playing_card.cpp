/*
 * Reads and writes cards as short text, moves a card through its wild states, and orders cards for
 * sorting. The current rank and suit are the face a card shows; when it stands for another card,
 * the previous rank and suit keep its own face. ApplyWildTransform makes a card Wild, and from
 * there it can be reverted or committed. A committed card must have its commit undone before it
 * can be reverted.
 */
#include "cards/playing_card.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace CardLibrary {
namespace {

struct RankPrefix {
  std::string_view text;
  int rank;
};

// Tried in this order: "10" before "1", so that "1J" is a joker and "10S" a ten.
constexpr std::array<RankPrefix, 15> kRankPrefixes{{{"A", 1},
                                                    {"2", 2},
                                                    {"3", 3},
                                                    {"4", 4},
                                                    {"5", 5},
                                                    {"6", 6},
                                                    {"7", 7},
                                                    {"8", 8},
                                                    {"9", 9},
                                                    {"10", 10},
                                                    {"J", 11},
                                                    {"Q", 12},
                                                    {"K", 13},
                                                    {"0", 0},
                                                    {"1", 1}}};

// A rank and suit while parsing, before they become a card.
struct Face {
  int rank;
  PlayingCardSuit suit;
};

// Reads a face from the start of `text`, leaving unmatched parts as they were in `face`.
// Returns the rest after the rank.
std::string_view ParseFace(std::string_view text, Face& face) {
  // If no prefix matches, the rank the caller put in `face` stays.
  for (const auto& prefix : kRankPrefixes) {
    if (text.starts_with(prefix.text)) {
      face.rank = prefix.rank;
      break;
    }
  }
  // Drops one character whatever the rank was, so the text must not be empty. For "10S" this
  // leaves "0S", and the next line removes the zero to reach the suit letter.
  std::string_view rest = text.substr(1);
  if (rest.starts_with('0')) rest.remove_prefix(1);
  if (rest.starts_with('H')) {
    face.suit = PlayingCardSuit::Hearts;
  } else if (rest.starts_with('C')) {
    face.suit = PlayingCardSuit::Clubs;
  } else if (rest.starts_with('D')) {
    face.suit = PlayingCardSuit::Diamonds;
  } else if (rest.starts_with('S')) {
    face.suit = PlayingCardSuit::Spades;
  } else if (rest.starts_with('J')) {
    face.suit = PlayingCardSuit::Jokers;
  }
  return rest;
}

int Compare(int a, int b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

// Rank and suit are narrowed to signed bytes, which also hold the -1 of a missing suit.
PlayingCard::PlayingCard(int rank, PlayingCardSuit suit, const CardId& id)
    : id_(id), rank_(static_cast<std::int8_t>(rank)), suit_(static_cast<std::int8_t>(suit)) {}

// Reads "5H" as a plain card and "5H(0J)" as joker 0J standing for the five of hearts. Only empty
// text or too short a parenthesis fails; a part that matches nothing keeps rank 0 or Clubs.
std::optional<PlayingCard> PlayingCard::Parse(std::string_view text, const CardId& id) {
  if (text.empty()) return std::nullopt;
  Face face{0, PlayingCardSuit::Clubs};
  std::string_view rest = ParseFace(text, face);
  PlayingCard card(face.rank, face.suit, id);
  auto open = rest.find('(');
  if (open == std::string_view::npos) return card;
  if (rest.size() < 4 || rest.size() - open - 1 < 2) return std::nullopt;
  Face own{face.rank, face.suit};
  // For "5H(0J)" the rest is "H(0J)", so the two characters from position 2 are "0J", the card's
  // own face.
  ParseFace(rest.substr(2, 2), own);
  // The own face must be in place before the transform, which saves the current face as the
  // previous one and then shows the outer face.
  card.rank_ = static_cast<std::int8_t>(own.rank);
  card.suit_ = static_cast<std::int8_t>(own.suit);
  card.ApplyWildTransform(face.suit, face.rank);
  return card;
}

// Compares the previous rank and suit and ignores identity, so the same face from two packs
// matches.
bool PlayingCard::IsSameCard(const PlayingCard& other) const {
  return other.PreviousRank() == PreviousRank() && other.PreviousSuit() == PreviousSuit();
}

void PlayingCard::ApplyWildTransform(PlayingCardSuit suit, int rank) {
  previousRank_ = rank_;
  previousSuit_ = suit_;
  type_ = static_cast<std::uint8_t>(CardType::Wild);
  rank_ = static_cast<std::int8_t>(rank);
  suit_ = static_cast<std::int8_t>(suit);
}

// Does nothing unless the type is Wild, so a committed card keeps the face it stands for.
void PlayingCard::RevertWildTransform() {
  if (Type() != CardType::Wild) return;
  type_ = static_cast<std::uint8_t>(CardType::Regular);
  rank_ = previousRank_;
  suit_ = previousSuit_;
}

// Only the type changes; both faces stay, which lets UndoWildTransformCommit restore the Wild
// state in full.
void PlayingCard::CommitWildTransform() {
  if (Type() == CardType::Wild) type_ = static_cast<std::uint8_t>(CardType::Commited);
}

void PlayingCard::UndoWildTransformCommit() {
  if (Type() == CardType::Commited) type_ = static_cast<std::uint8_t>(CardType::Wild);
}

std::string PlayingCard::FaceText(int rank, PlayingCardSuit suit) {
  // Jokers leave before the rank letters are chosen, so rank 1 is written "1J" and not with an A.
  if (suit == PlayingCardSuit::Jokers) return fmt::format("{}J", rank);
  std::string text;
  switch (rank) {
    case kAce:
      text = "A";
      break;
    case kJack:
      text = "J";
      break;
    case kQueen:
      text = "Q";
      break;
    case kKing:
      text = "K";
      break;
    default:
      text = std::to_string(rank);
  }
  switch (suit) {
    case PlayingCardSuit::Clubs:
      text += 'C';
      break;
    case PlayingCardSuit::Diamonds:
      text += 'D';
      break;
    case PlayingCardSuit::Spades:
      text += 'S';
      break;
    case PlayingCardSuit::Hearts:
      text += 'H';
      break;
    default:
      text += 'J';
  }
  return text;
}

// Only a Wild card adds its own face, as in "5H(0J)". A committed one is written as plain "5H", so
// reading that back loses the joker.
std::string PlayingCard::ToShortString() const {
  std::string text = FaceText(Rank(), Suit());
  if (Type() == CardType::Wild) {
    text += '(' + FaceText(previousRank_, static_cast<PlayingCardSuit>(previousSuit_)) + ')';
  }
  return text;
}

// Same form as ToShortString, but StandsForCard decides whether the own face is added, not the
// Wild type alone.
std::string PlayingCard::ToShortStringWithJoker() const {
  std::string text = FaceText(Rank(), Suit());
  if (StandsForCard()) {
    text += '(' + FaceText(previousRank_, static_cast<PlayingCardSuit>(previousSuit_)) + ')';
  }
  return text;
}

std::string PlayingCard::ToString() const {
  std::string_view suit = "None";
  switch (Suit()) {
    case PlayingCardSuit::Clubs:
      suit = "Clubs";
      break;
    case PlayingCardSuit::Diamonds:
      suit = "Diamonds";
      break;
    case PlayingCardSuit::Spades:
      suit = "Spades";
      break;
    case PlayingCardSuit::Hearts:
      suit = "Hearts";
      break;
    case PlayingCardSuit::Jokers:
      suit = "Jokers";
      break;
    default:
      break;
  }
  return fmt::format("[PlayingCard: Rank={}, Suit={}, Group={}, Played={}]", Rank(), suit, Group(),
                     Played() ? "True" : "False");
}

// Suits break ties in enum order, so 5C comes before 5H and both before 6C. Aces count as 1: joker
// 0J sorts before them and 1J just after. Equal faces give 0 even when the identities differ.
int CompareCardsRankSuit(const PlayingCard& a, const PlayingCard& b) {
  int byRank = Compare(a.Rank(), b.Rank());
  return byRank != 0 ? byRank : Compare(static_cast<int>(a.Suit()), static_cast<int>(b.Suit()));
}

// Groups by suit first, from Clubs to Hearts, with jokers that stand for nothing at the end.
int CompareCardsSuitRank(const PlayingCard& a, const PlayingCard& b) {
  int bySuit = Compare(static_cast<int>(a.Suit()), static_cast<int>(b.Suit()));
  return bySuit != 0 ? bySuit : Compare(a.Rank(), b.Rank());
}

}  // namespace CardLibrary
