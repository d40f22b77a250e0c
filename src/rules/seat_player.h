#pragma once

#include "rules/moves.h"

namespace Tallowen {

class RummyBoard;

// Chooses the moves of one seat, synchronously: the dealer's joker power, a draw among the
// board's possible draws, and each meld-stage move (a new meld, a lay-off, a joker block or the
// discard that ends the turn).
class SeatPlayer {
 public:
  virtual ~SeatPlayer() = default;
  virtual DealerJokerMove ChooseDealerJoker(const RummyBoard& board) = 0;
  // May rebuild the board's draw list; changes nothing else.
  virtual DrawMove ChooseDraw(RummyBoard& board) = 0;
  virtual Move ChooseMeldStageMove(const RummyBoard& board) = 0;
};

}  // namespace Tallowen
