/*
 * Runs the draw, the meld-stage move and the dealer's joker choice as small state machines, one
 * piece of work per Step. Each starts by refreshing the difficulty and may ask for a wait, then
 * computes through the shared ComputerPlayer, and at last returns Done with a move. The phase is
 * kept between calls, so a decision object serves for one choice.
 */
#include "ai/decisions.h"

#include "ai/computer_player.h"

namespace Tallowen {

DrawDecision::DrawDecision(ComputerPlayer& player, RummyBoard& forBoard)
    : player_(player), board_(forBoard) {}

DecisionStep DrawDecision::Step() {
  if (phase_ == Phase::Start) {
    player_.UpdateDifficulty();
    // The phase advances before the wait is returned; otherwise the next Step would start over and
    // wait again. Without a wait, this same Step goes on to list and score.
    phase_ = Phase::List;
    if (auto wait = player_.OnlineWait(board_)) return DecisionStep::Wait(*wait);
  }
  if (phase_ == Phase::List) {
    draws_ = board_.GetPossibleDrawMoves();
    phase_ = Phase::Score;
  }
  if (next_ < draws_.size()) {
    int score = player_.ScoreDrawMove(draws_[next_]);
    // The empty test lets a first score below 0, such as -100, become the best. Scores 10, 500,
    // 500 leave indices 1 and 2 in best_.
    if (best_.empty() || score > bestScore_) {
      best_.clear();
      bestScore_ = score;
    }
    if (score == bestScore_) best_.push_back(next_);
    ++next_;
    return DecisionStep::NextFrame();
  }
  // Resets the base chance, which each finished meld-stage decision then raises by 10 until the
  // next draw.
  player_.FinishDrawDecision();
  if (best_.empty()) {
    // The board lists a draw whenever a seat is to draw; without one the hand has ended.
    DrawMove none;
    none.player = board_.CurrentPlayer();
    return DecisionStep::Done(none);
  }
  size_t pick = best_[static_cast<size_t>(player_.Random().Next()) % best_.size()];
  DrawMove chosen = draws_[pick];
  player_.CheckJokerSplit(chosen, board_);
  return DecisionStep::Done(chosen);
}

MeldStageDecision::MeldStageDecision(ComputerPlayer& player, const RummyBoard& forBoard)
    : player_(player), board_(forBoard) {}

DecisionStep MeldStageDecision::Step() {
  if (phase_ == Phase::Start) {
    player_.UpdateDifficulty();
    phase_ = Phase::Compute;
    if (auto wait = player_.OnlineWait(board_)) return DecisionStep::Wait(*wait);
  }
  if (phase_ == Phase::Compute) {
    meld_ = player_.ComputeMeldMove(board_);
    phase_ = Phase::Finish;
    return DecisionStep::NextFrame();
  }
  Move chosen;
  if (meld_) {
    if (board_.Mode() == GameMode::Persian) {
      RummyMeld& meld = meld_->meld;
      meld.SetVariant(GameMode::Persian);
      // In Persian mode a meld of four jokers or four of a rank carries a multiplier of 2.
      if ((meld.Type() == MeldType::Jokers || meld.Type() == MeldType::Rank) && meld.Count() == 4) {
        meld.SetMultiplier(2);
      }
    }
    chosen = *meld_;
  } else {
    std::optional<JokerBlockMove> block;
    // A block is considered when there is no meld to make, and the discard is computed when no
    // block was chosen.
    if (board_.CanBlockDealerJoker()) block = player_.ComputeJokerBlockMove(board_);
    if (block) {
      chosen = *block;
    } else {
      chosen = player_.ComputeDiscardMove(board_);
    }
  }
  player_.FinishMeldStageDecision();
  return DecisionStep::Done(std::move(chosen));
}

DealerJokerDecision::DealerJokerDecision(ComputerPlayer& player, const RummyBoard& forBoard)
    : player_(player), board_(forBoard) {}

DecisionStep DealerJokerDecision::Step() {
  if (phase_ == Phase::Start) {
    player_.UpdateDifficulty();
    phase_ = Phase::Choose;
    if (auto wait = player_.OnlineWait(board_)) return DecisionStep::Wait(*wait);
  }
  if (phase_ == Phase::Choose) {
    choice_ = player_.ComputeDealerJokerMove(board_);
    phase_ = Phase::Finish;
    return DecisionStep::NextFrame();
  }
  return DecisionStep::Done(choice_);
}

}  // namespace Tallowen
