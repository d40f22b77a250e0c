#pragma once

#include <optional>
#include <vector>

#include "rules/moves.h"

namespace Tallowen {

class ComputerPlayer;
class RummyBoard;

// What a decision asks of whoever runs it, one `Step` a frame: its chosen move, or a wait
// before the next `Step` (0 seconds: the next frame). The table wraps each decision in a timed
// sequence that awaits the wait and hands the move to its callback. No move may be applied to
// the board while a decision runs.
struct DecisionStep {
  std::optional<Move> move;
  double waitSeconds = 0;

  static DecisionStep NextFrame() { return {}; }
  static DecisionStep Wait(double seconds) { return {std::nullopt, seconds}; }
  static DecisionStep Done(Move chosen) { return {std::move(chosen), 0}; }
};

// The draw: scores one possible draw a frame, then picks the best (ties at random) and lets the
// DealerGambit split be decided on it. Works on a snapshot of the board's draw list.
class DrawDecision {
 public:
  DrawDecision(ComputerPlayer& player, RummyBoard& forBoard);
  DecisionStep Step();

 private:
  enum class Phase { Start, List, Score };

  ComputerPlayer& player_;
  RummyBoard& board_;
  Phase phase_ = Phase::Start;
  std::vector<DrawMove> draws_;
  size_t next_ = 0;
  std::vector<size_t> best_;
  int bestScore_ = 0;
};

// A meld-stage move: a new meld or a lay-off, else a joker block, else the discard.
class MeldStageDecision {
 public:
  MeldStageDecision(ComputerPlayer& player, const RummyBoard& forBoard);
  DecisionStep Step();

 private:
  enum class Phase { Start, Compute, Finish };

  ComputerPlayer& player_;
  const RummyBoard& board_;
  Phase phase_ = Phase::Start;
  std::optional<MeldMove> meld_;
};

// The DealerGambit dealer's joker power.
class DealerJokerDecision {
 public:
  DealerJokerDecision(ComputerPlayer& player, const RummyBoard& forBoard);
  DecisionStep Step();

 private:
  enum class Phase { Start, Choose, Finish };

  ComputerPlayer& player_;
  const RummyBoard& board_;
  Phase phase_ = Phase::Start;
  DealerJokerMove choice_;  // set in the Choose phase
};

}  // namespace Tallowen
