#pragma once

#include <string>

#include "rules/moves.h"

namespace Tallowen {

class RummyBoard;

enum class MoveFault {
  None,
  // The board makes the move itself, or the mode has no such move.
  NotAllowed,
  Seat,
  Turn,
  Stage,
  CardsHeld,
  InvalidMeld,
  LayoffDoesNotFit,
  Multiplier,
  UnsoundDeal
};

struct MoveCheck {
  MoveFault fault = MoveFault::None;
  std::string reason;

  bool Legal() const { return fault == MoveFault::None; }
  explicit operator bool() const { return Legal(); }
};

// Whether `move` is legal on `board` as it stands, and why not: the seat, the turn, the stage,
// the cards held, a valid meld, a lay-off that fits its target as a whole, the multiplier, and a
// sound deal (the mode's exact deck, hand size and dealer's joker). It accepts every move that
// the table or the computer opponent can rightly make; moves from the online peer go through it
// before they are applied. The board is not changed.
MoveCheck CheckMove(const RummyBoard& board, const Move& move);

}  // namespace Tallowen
