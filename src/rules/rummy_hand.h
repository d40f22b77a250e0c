#pragma once

#include <vector>

#include "cards/card_collection.h"
#include "rules/moves.h"
#include "rules/rummy_meld.h"

namespace Tallowen {

class RummyBoard;

// One seat's hand, and the questions the board and the computer opponent ask of it: which new
// melds it could lay down, which lay-offs it could make and which discard-pile cards it could
// use. The analysis works on copies and never changes the hand, the pile or the table. On a
// Persian board the Persian rules answer (jokers only form melds of their own).
// NOLINTNEXTLINE(bugprone-exception-escape): its moves are noexcept (see CardCollection)
class RummyHand : public CardCollection {
 public:
  RummyHand() = default;
  explicit RummyHand(const CardCollection& cards) : CardCollection(cards) {}

  // The candidate new melds: the hand, plus the dealer's joker while the dealer may meld it.
  std::vector<RummyMeld> ComputePossibleMelds(const RummyBoard& board) const;
  // The candidates that `cards` can form; sorts `cards` in place (except on a Persian board).
  // With a natural `focus` card, only the candidates that could hold it are built.
  static std::vector<RummyMeld> ComputeMeldsForCards(CardCollection& cards, const RummyBoard& board,
                                                     const PlayingCard* focus = nullptr);
  // Lay-offs onto the table melds, each as a move whose holder goes onto `layoffId`. With a
  // natural `focus` card, table melds that cannot take it are passed over.
  std::vector<MeldMove> ComputePossibleLayoffs(const RummyBoard& board,
                                               const PlayingCard* focus = nullptr) const;
  // The pile cards this hand could use, from the top down; a card that serves both in a new meld
  // and in a lay-off is listed twice.
  std::vector<PlayingCard> ComputeDiscardMelds(const CardCollection& discardPile,
                                               const RummyBoard& board) const;

  void SortHand(SortOption sort);

  // Appends the move unless the list holds one with the same cards.
  static void AddMeldMove(MeldMove move, std::vector<MeldMove>& moves);

 private:
  std::vector<MeldMove> ComputeRummyLayoffs(const RummyBoard& board,
                                            const PlayingCard* focus) const;
};

// The Persian answers of the hand analysis.
class PersianHand {
 public:
  static std::vector<RummyMeld> ComputeMeldsForCards(const CardCollection& cards,
                                                     const RummyBoard& board,
                                                     const PlayingCard* focus);
  static std::vector<MeldMove> ComputePossibleLayoffs(const CardCollection& hand,
                                                      const RummyBoard& board,
                                                      const PlayingCard* focus);
};

}  // namespace Tallowen
