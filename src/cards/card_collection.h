#pragma once

#include <boost/container/small_vector.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "cards/playing_card.h"

namespace Engine {
class Random;
}

namespace CardLibrary {

// An ordered list of card values: the stock, the discard pile, a hand, a meld's cards, the cards
// of a move. Position 0 is the first card; for the stock and the pile the last card is the top.
// Hands reach 34 cards and piles 32: the inline capacity only saves allocations, it is no cap.
// Its moves are noexcept (asserted below). clang-tidy's exception check reads through
// small_vector's noexcept move to a throw that moving never reaches: it is silenced here and in
// the types that hold cards.
// NOLINTNEXTLINE(bugprone-exception-escape): see above
class CardCollection {
 public:
  using Storage = boost::container::small_vector<PlayingCard, 16>;

  CardCollection() = default;

  // Reads comma-joined short forms; an empty text gives an empty collection. Every card gets a
  // new identity from `random`. Fails when a piece cannot be read (an empty piece included).
  static std::optional<CardCollection> Parse(std::string_view text, Engine::Random& random);

  int Count() const { return static_cast<int>(cards_.size()); }
  bool Empty() const { return cards_.empty(); }
  // The card at a valid position; any other position is a caller error.
  const PlayingCard& operator[](int index) const { return cards_[static_cast<size_t>(index)]; }
  PlayingCard& operator[](int index) { return cards_[static_cast<size_t>(index)]; }
  const PlayingCard* GetCardAtIndex(int index) const;
  const PlayingCard* GetLastCard() const { return cards_.empty() ? nullptr : &cards_.back(); }

  std::optional<PlayingCard> DealCard();
  std::optional<PlayingCard> DealCardAtIndex(int index);

  bool ContainsCard(const PlayingCard& card) const { return IndexOfCard(card) >= 0; }
  int IndexOfCard(const PlayingCard& card) const;
  PlayingCard* FindById(const CardId& id);
  const PlayingCard* FindById(const CardId& id) const;
  // The first card with the same face (`IsSameCard`), or none.
  const PlayingCard* FindCard(const PlayingCard& card) const;

  void AppendCard(const PlayingCard& card) { cards_.push_back(card); }
  void AppendCardAtIndex(const PlayingCard& card, int index);
  void AppendCardsFromCollection(const CardCollection& other);
  // Removes the first card with the card's identity; returns whether one was there.
  bool RemoveCard(const PlayingCard& card);
  void RemoveAllCards() { cards_.clear(); }
  void MoveCardToIndex(const PlayingCard& card, int index);

  void Sort(CardSort sort);
  // Forward Fisher-Yates on `random`.
  void Shuffle(Engine::Random& random);

  std::string ToShortString() const;
  std::string ToString() const;

  Storage::const_iterator begin() const { return cards_.begin(); }
  Storage::const_iterator end() const { return cards_.end(); }
  Storage::iterator begin() { return cards_.begin(); }
  Storage::iterator end() { return cards_.end(); }
  const Storage& Cards() const { return cards_; }
  Storage& Cards() { return cards_; }

 private:
  Storage cards_;
};

static_assert(std::is_nothrow_move_constructible_v<CardCollection> &&
              std::is_nothrow_move_assignable_v<CardCollection>);

}  // namespace CardLibrary
