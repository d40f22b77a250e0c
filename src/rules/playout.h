#pragma once

#include <string>
#include <vector>

#include "rules/moves.h"

namespace Engine {
class Random;
}

namespace Tallowen {

class RummyBoard;
class SeatPlayer;

// Told of every move of a playout once it is applied, and of every scored hand.
class PlayoutObserver {
 public:
  virtual ~PlayoutObserver() = default;
  virtual void MoveApplied(const RummyBoard& board, const Move& move) = 0;
  virtual void HandScored(const RummyBoard& board) = 0;
};

struct PlayoutResult {
  int hands = 0;
  int moves = 0;
  // Empty when the game ran by the rules; otherwise what went wrong.
  std::string error;
};

// Plays one game on `board` through its stages, as the game scene does, with one player a seat.
// Stops at the end of the game, or after `handLimit` hands when it is above 0.
PlayoutResult PlayGame(RummyBoard& board, const std::vector<SeatPlayer*>& seats,
                       Engine::Random& random, int handLimit, PlayoutObserver* observer);

// A canonical text of a move, for transcripts and signatures.
std::string MoveText(const Move& move);

}  // namespace Tallowen
