#pragma once

#include "ai/computer_player.h"
#include "rules/seat_player.h"

namespace Tallowen {

// A computer seat for the developer tools and tests: runs each frame-spread decision to its end
// at once, ignoring its waits.
class ComputerSeat : public SeatPlayer {
 public:
  ComputerSeat(RummyBoard& board, Difficulty difficulty, std::uint32_t seed);

  DealerJokerMove ChooseDealerJoker(const RummyBoard& board) override;
  DrawMove ChooseDraw(RummyBoard& board) override;
  Move ChooseMeldStageMove(const RummyBoard& board) override;

  ComputerPlayer& Player() { return player_; }

 private:
  ComputerPlayer player_;
};

}  // namespace Tallowen
