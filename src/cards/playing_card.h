#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cards/card_enums.h"
#include "cards/card_id.h"

namespace CardLibrary {

// A playing card as a small value: its identity, its face and, while it is a joker standing for
// another card (Wild or Commited), the joker's own face. Copies keep the identity; every holder
// compares cards by identity (`Equals`) or by face (`IsSameCard`).
class PlayingCard {
 public:
  // A nil identity; used only as a placeholder before a real card is assigned.
  PlayingCard() = default;
  PlayingCard(int rank, PlayingCardSuit suit, const CardId& id);

  // Reads the short text form ("AS", "10H", "0J", "7H(0J)"). The card gets the given identity.
  // Fails on an empty text or a joker face after "(" that is shorter than two characters.
  static std::optional<PlayingCard> Parse(std::string_view text, const CardId& id);

  const CardId& UniqueId() const { return id_; }
  void SetUniqueId(const CardId& id) { id_ = id; }
  CardState CurrentState() const { return static_cast<CardState>(state_); }
  void SetCurrentState(CardState state) { state_ = static_cast<std::uint8_t>(state); }
  CardType Type() const { return static_cast<CardType>(type_); }
  int Rank() const { return rank_; }
  PlayingCardSuit Suit() const { return static_cast<PlayingCardSuit>(suit_); }
  int Group() const { return group_; }
  void SetGroup(int group) { group_ = static_cast<std::int8_t>(group); }
  bool Played() const { return played_; }
  void SetPlayed(bool played) { played_ = played; }

  // The card's own face: for a Wild or Commited card the joker it was, else its face. Stored as
  // "previousRank" and "previousSuit" while the card stands for another one.
  int PreviousRank() const { return StandsForCard() ? previousRank_ : rank_; }
  PlayingCardSuit PreviousSuit() const {
    return static_cast<PlayingCardSuit>(StandsForCard() ? previousSuit_ : suit_);
  }

  // A joker that stands for nothing.
  bool IsJoker() const { return Suit() == PlayingCardSuit::Jokers; }
  // A joker standing for a card, on the table (Commited) or not (Wild).
  bool StandsForCard() const { return Type() == CardType::Wild || Type() == CardType::Commited; }
  bool IsWildCard() const { return IsJoker() || StandsForCard(); }

  bool Equals(const PlayingCard& other) const { return id_ == other.id_; }
  // Whether both show the same face, comparing a standing-in joker by its own face.
  bool IsSameCard(const PlayingCard& other) const;

  void ApplyWildTransform(PlayingCardSuit suit, int rank);
  void RevertWildTransform();
  void CommitWildTransform();
  void UndoWildTransformCommit();

  std::string ToShortString() const;
  // Like `ToShortString`, but a committed joker also shows its own face: "7H(0J)".
  std::string ToShortStringWithJoker() const;
  std::string ToString() const;

 private:
  static std::string FaceText(int rank, PlayingCardSuit suit);

  CardId id_{};
  std::int8_t rank_ = 0;
  std::int8_t suit_ = 0;
  std::int8_t previousRank_ = 0;
  std::int8_t previousSuit_ = 0;
  std::uint8_t type_ = 0;
  std::uint8_t state_ = static_cast<std::uint8_t>(CardState::FaceDown);
  std::int8_t group_ = 0;
  bool played_ = false;
};

// Three-way comparisons (-1, 0, 1) of the two sort orders.
int CompareCardsRankSuit(const PlayingCard& a, const PlayingCard& b);
int CompareCardsSuitRank(const PlayingCard& a, const PlayingCard& b);

}  // namespace CardLibrary
