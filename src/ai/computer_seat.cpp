/*
 * Drives the step-by-step decisions in a plain loop until each yields a move, then unpacks the
 * kind of move the caller asked for.
 */
#include "ai/computer_seat.h"

#include "ai/decisions.h"

namespace Tallowen {
namespace {

template <class Decision>
Move RunToEnd(Decision decision) {
  for (;;) {
    DecisionStep step = decision.Step();
    if (step.move) return std::move(*step.move);
  }
}

}  // namespace

ComputerSeat::ComputerSeat(RummyBoard& board, Difficulty difficulty, std::uint32_t seed)
    : player_(board, seed) {
  // Level 0 makes UpdateDifficulty use the given difficulty as it stands, with no random mixing
  // between neighbouring strengths.
  player_.SetStrength(ComputerPlayer::Strength{difficulty, 0});
}

DealerJokerMove ComputerSeat::ChooseDealerJoker(const RummyBoard& board) {
  return std::get<DealerJokerMove>(RunToEnd(DealerJokerDecision(player_, board)));
}

DrawMove ComputerSeat::ChooseDraw(RummyBoard& board) {
  return std::get<DrawMove>(RunToEnd(DrawDecision(player_, board)));
}

Move ComputerSeat::ChooseMeldStageMove(const RummyBoard& board) {
  return RunToEnd(MeldStageDecision(player_, board));
}

}  // namespace Tallowen
