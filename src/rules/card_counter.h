#pragma once

#include <memory>

#include "rules/moves.h"

namespace Tallowen {

// What the board needs of the computer opponent's card counter: it creates one per board, tells
// it of every deal and every move it applies (after applying it), and keeps it with the saved
// game. The counter itself lives with the computer opponent.
class CardCounter {
 public:
  virtual ~CardCounter() = default;
  virtual void ApplyMove(const Move& move) = 0;
};

}  // namespace Tallowen
