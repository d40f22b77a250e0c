#pragma once

#include <memory>
#include <vector>

#include "rules/game_enums.h"

namespace Tallowen {

// The score of one hand, one entry per seat, or per team in Partnership and Persian.
struct HandScore {
  std::vector<int> meldPoints;
  std::vector<int> handPoints;
  // Persian: 25 to a team that went out.
  std::vector<int> bonusPoints;

  HandScore() = default;
  explicit HandScore(int entries)
      : meldPoints(static_cast<size_t>(entries)),
        handPoints(static_cast<size_t>(entries)),
        bonusPoints(static_cast<size_t>(entries)) {}
};

// The running score of one game.
class ScoreCard {
 public:
  static constexpr int kDefaultWinScore = 500;

  explicit ScoreCard(int entries = 2) : playerScores_(static_cast<size_t>(entries)) {}

  // Adds the hand to the totals and decides the winner once a total reaches the target. Ties go
  // to the lower entry, except that the local seat takes a tie. Online, where each device names
  // its own seat, an entry at exactly 0 leads while no total is above 0, so that a hand that
  // ends the game ends it on both devices.
  void RecordHandScore(const HandScore& score, PlayerId localSeat, bool online);

  const std::vector<int>& PlayerScores() const { return playerScores_; }
  std::vector<int>& PlayerScores() { return playerScores_; }
  // Copies share the recorded hands; nothing changes a hand once recorded.
  const std::vector<std::shared_ptr<const HandScore>>& HandScores() const { return handScores_; }
  PlayerId Winner() const { return winner_; }
  void SetWinner(PlayerId winner) { winner_ = winner; }
  int HandCount() const { return handCount_; }
  int WinScore() const { return winScore_; }
  void SetWinScore(int score) { winScore_ = score; }
  // The recorded hands and their count, as a saved game holds them.
  void RestoreHands(std::vector<HandScore> hands, int handCount);
  bool IsForfeit() const { return isForfeit_; }
  void SetForfeit(bool forfeit) { isForfeit_ = forfeit; }

 private:
  std::vector<int> playerScores_;
  std::vector<std::shared_ptr<const HandScore>> handScores_;
  PlayerId winner_ = PlayerId::None;
  int handCount_ = 0;
  int winScore_ = kDefaultWinScore;
  bool isForfeit_ = false;
};

}  // namespace Tallowen
