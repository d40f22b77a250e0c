// Scoring a hand, the end of the game, forfeits and experience.
#include <algorithm>

#include "rules/rummy_board.h"

namespace Tallowen {
namespace {

constexpr int kPersianOutBonus = 25;
constexpr int kPersianWinBonus = 50;
constexpr int kPersianHands = 2;
constexpr int kOnlineWinExperience = 120;
constexpr int kOnlineLossExperience = 40;
constexpr int kWinExperienceBase = 60;
constexpr int kWinExperienceStep = 20;
constexpr int kLossExperienceBase = 30;
constexpr int kLossExperienceStep = 8;
constexpr int kTutorialExperienceLevel = 2;

}  // namespace

void RummyBoard::EndHand() {
  // In team mode the partners share an entry: seats 0 and 2 add into entry 0, seats 1 and 3 into
  // entry 1. Otherwise each seat has its own.
  HandScore score(IsTeamMode() ? 2 : PlayerCount());
  for (int i = 0; i < PlayerCount(); ++i) {
    auto seat = static_cast<size_t>(i);
    size_t entry = IsTeamMode() ? seat % 2 : seat;
    score.meldPoints[entry] += meldPoints_[seat];
    score.handPoints[entry] += handPoints_[seat];
    if (Mode() == GameMode::Persian && playerHands_[seat].Empty()) {
      score.bonusPoints[entry] = kPersianOutBonus;
    }
  }
  // Recording comes before the checks below, which read the hand count, the totals and the winner
  // from the score card.
  scoreCard_.RecordHandScore(score, config_->playerId, IsOnline());
  services_->PostHandOver(*this, score);
  RecordHandOverStatistics();
  if (Mode() == GameMode::Persian) {
    if (scoreCard_.HandCount() >= kPersianHands) {
      auto& totals = scoreCard_.PlayerScores();
      // Only a strictly higher total makes Two the winner, so a tie goes to One. With totals of
      // 180 and 210, Two wins and its total becomes 260.
      PlayerId winner = totals[1] > totals[0] ? PlayerId::Two : PlayerId::One;
      auto index = static_cast<size_t>(SeatIndex(winner));
      totals[index] = std::max(totals[0], totals[1]) + kPersianWinBonus;
      scoreCard_.SetWinner(winner);
      // Runs once the winner and the bonus are set, because it reports both the winner and the
      // first total.
      RecordGameOverStatistics();
      stage_ = GameStage::GameOver;
    } else {
      stage_ = GameStage::Deal;
    }
  } else if (scoreCard_.Winner() != PlayerId::None) {
    RecordGameOverStatistics();
    stage_ = GameStage::GameOver;
  } else {
    stage_ = GameStage::Deal;
  }
  currentPlayer_ = PlayerId::None;
  // Saving comes last, so that the stored board has the new stage and no current player.
  SaveGame();
}

void RummyBoard::RecordHandOverStatistics() {
  if (IsOnline()) return;
  int score = meldPoints_[0] - handPoints_[0];
  bool won = true;
  for (size_t i = 1; i < meldPoints_.size(); ++i) {
    // Seat 0 must beat every other entry outright; an equal score counts as a hand not won.
    if (meldPoints_[i] - handPoints_[i] >= score) won = false;
  }
  services_->LogRoundOver(*this, won);
  services_->RecordHandStatistics(Mode(), config_->difficulty, won, score);
}

void RummyBoard::RecordGameOverStatistics() {
  // Online the local player may sit in any seat and is looked up in the configuration; offline it
  // is seat One.
  if (IsOnline()) {
    services_->UpdateOnlineGameStatistics(Mode(), Winner() == config_->playerId);
  } else {
    services_->RecordGameStatistics(Mode(), config_->difficulty, Winner() == PlayerId::One,
                                    scoreCard_.PlayerScores()[0]);
  }
  services_->PostGameCompleted(*this);
}

void RummyBoard::ForfeitForPlayer(PlayerId seat, bool allowExperience) {
  scoreCard_.SetForfeit(true);
  // The winner has to be set before the statistics are recorded, since they read it.
  scoreCard_.SetWinner(seat == PlayerId::One ? PlayerId::Two : PlayerId::One);
  currentPlayer_ = PlayerId::None;
  RecordGameOverStatistics();
  stage_ = GameStage::GameOver;
  canRecordExperience_ = allowExperience;
  SaveGame();
}

// The order of the cases matters: online games are settled before the forfeit check, so a forfeit
// pays nothing only offline.
int RummyBoard::RecordExperience() {
  int amount = 0;
  int difficulty = static_cast<int>(config_->difficulty);
  if (IsOnline()) {
    if (Winner() == config_->playerId) {
      amount = kOnlineWinExperience;
    } else if (canRecordExperience_) {
      amount = kOnlineLossExperience;
    }
  } else if (scoreCard_.IsForfeit()) {
    amount = 0;
  } else if (config_->type == GameType::Tutorial) {
    amount = services_->ExperienceForLevel(kTutorialExperienceLevel);
  } else if (Winner() == PlayerId::One) {
    // On Hard (2) a win pays 20 * 2 + 60 = 100 and a loss 8 * 2 + 30 = 46.
    amount = kWinExperienceStep * difficulty + kWinExperienceBase;
  } else {
    amount = kLossExperienceStep * difficulty + kLossExperienceBase;
  }
  if (amount > 0) services_->RecordExperience(amount);
  return amount;
}

}  // namespace Tallowen
