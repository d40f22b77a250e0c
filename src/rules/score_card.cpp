/*
 * Adds each finished hand to the running totals, finds the leader in the same pass and names the
 * winner once the leader's total reaches the target.
 */
#include "rules/score_card.h"

namespace Tallowen {

void ScoreCard::RecordHandScore(const HandScore& score, PlayerId localSeat, bool online) {
  ++handCount_;
  handScores_.push_back(std::make_shared<const HandScore>(score));
  int best = 0;
  PlayerId leader = PlayerId::None;
  for (size_t i = 0; i < playerScores_.size(); ++i) {
    auto entry = SeatAt(static_cast<int>(i));
    int total = playerScores_[i] + score.meldPoints[i] + score.bonusPoints[i] - score.handPoints[i];
    playerScores_[i] = total;
    bool firstAtZero = online && leader == PlayerId::None && total == 0 && best == 0;
    // With totals of 510 and 510 the first entry leads, unless the second is the local seat, whose
    // equal total replaces it.
    if (total > best || (entry == localSeat && total == best) || firstAtZero) {
      best = total;
      leader = entry;
    }
  }
  if (best >= winScore_) winner_ = leader;
}

void ScoreCard::RestoreHands(std::vector<HandScore> hands, int handCount) {
  handScores_.clear();
  for (auto& hand : hands)
    handScores_.push_back(std::make_shared<const HandScore>(std::move(hand)));
  handCount_ = handCount;
}

}  // namespace Tallowen
