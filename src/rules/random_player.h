#pragma once

#include <cstdint>

#include "platform/base/random.h"
#include "rules/seat_player.h"

namespace Tallowen {

// A seat that plays at random among legal moves: any possible draw (splitting the pile at random
// when the dealer's joker allows it), then any candidate meld or lay-off while there is one (in
// the MeldDiscard stage one that holds the card to meld), sometimes a joker block, then any
// discard. Jokers of a new meld take a random place among those they may take.
class RandomPlayer : public SeatPlayer {
 public:
  explicit RandomPlayer(std::uint64_t seed) : random_(seed) {}

  DealerJokerMove ChooseDealerJoker(const RummyBoard& board) override;
  DrawMove ChooseDraw(RummyBoard& board) override;
  Move ChooseMeldStageMove(const RummyBoard& board) override;

 private:
  int Pick(int count) { return random_.Range(0, count); }
  void MapJokers(const RummyBoard& board, RummyMeld& meld);

  Engine::Random random_;
};

}  // namespace Tallowen
