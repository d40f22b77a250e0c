#pragma once

#include <optional>
#include <vector>

#include "ai/computer_random.h"
#include "rules/rummy_board.h"

namespace Tallowen {

class KnownCards;
class OpponentSession;

// Chooses the moves of the computer seats of one game, and the hints for the player's seat:
// the dealer's joker power, the draw, each meld-stage move (a new meld, a lay-off, a joker block
// or the discard). The decisions are plain synchronous code; `DrawDecision`, `MeldStageDecision`
// and `DealerJokerDecision` spread them over frames. Look-ahead runs on simulation copies of the
// board and never changes the board itself.
class ComputerPlayer {
 public:
  // A fixed strength in place of the configuration's, for a seat of the self-play program.
  struct Strength {
    Difficulty difficulty = Difficulty::Easy;
    int level = 0;
  };

  // `session` is the online session, or null in single play; it must outlive the player.
  explicit ComputerPlayer(RummyBoard& board, std::uint32_t seed = ComputerRandom::kDefaultSeed,
                          const OpponentSession* session = nullptr);

  Difficulty CurrentDifficulty() const { return difficulty_; }
  int BaseChance() const { return baseChance_; }
  ComputerRandom& Random() { return random_; }
  void SetStrength(std::optional<Strength> strength) { strength_ = strength; }

  // Sets the difficulty of the next decision from the configuration's difficulty and level.
  void UpdateDifficulty();
  bool IsPlayerBehind(const RummyBoard& forBoard) const;
  bool IsPlayerAhead(const RummyBoard& forBoard) const;
  // The seconds that a decision first waits: against the substitute online opponent, 0.2 to 5;
  // otherwise none.
  std::optional<double> OnlineWait(const RummyBoard& forBoard);

  // Draw.
  int ScoreDrawMove(const DrawMove& move);
  void CheckJokerSplit(DrawMove& move, const RummyBoard& forBoard);
  // Called when a draw decision has picked its move.
  void FinishDrawDecision() { baseChance_ = 0; }
  // Called when a meld-stage decision has picked its move.
  void FinishMeldStageDecision() { baseChance_ += kBaseChanceStep; }

  // Meld stage.
  std::optional<MeldMove> ComputeMeldMove(const RummyBoard& forBoard);
  int ScoreMeldMove(const MeldMove& move, const std::vector<MeldMove>& layoffs,
                    const std::vector<RummyMeld>& melds, const RummyBoard& forBoard);
  int ScoreMeld(const MeldMove& move, const std::vector<MeldMove>& layoffs,
                const RummyBoard& forBoard);
  int ScoreLayoff(const MeldMove& move, const std::vector<RummyMeld>& melds,
                  const RummyBoard& forBoard);
  int CheckEasyMeldMiss(const RummyBoard& forBoard, const MeldMove& move, int score);
  int CheckMediumMeldMiss(const RummyBoard& forBoard, const MeldMove& move, int score);
  // Decides what each unmapped joker of the move's meld stands for; a lay-off is mapped against
  // its target on `forBoard`.
  void ComputerJokerMapping(MeldMove& move, const RummyBoard& forBoard);
  // The meld or lay-off to make, else the discard.
  Move GetBestMeldMove(const RummyBoard& forBoard);

  // Discard, dealer's joker and joker block.
  DiscardMove ComputeDiscardMove(const RummyBoard& forBoard);
  int ScoreDiscard(const PlayingCard& card, const RummyBoard& forBoard);
  DealerJokerMove ComputeDealerJokerMove(const RummyBoard& forBoard);
  std::optional<JokerBlockMove> ComputeJokerBlockMove(const RummyBoard& forBoard);

 private:
  static constexpr int kBaseChanceStep = 10;

  // r: a fresh value 0 to 99.
  int R() { return random_.Next() % 100; }
  // The opponent's hand size: seat Two's for seat One, else seat One's.
  static int OpponentHandSize(const RummyBoard& forBoard);
  // 3 when the opponent is close to going out and the difficulty is Hard or Expert, else 1.
  int Weight(const RummyBoard& forBoard) const;
  bool IsHardOrExpert() const {
    return difficulty_ == Difficulty::Hard || difficulty_ == Difficulty::Expert;
  }
  int ScoreSimulatedDraw(const DrawMove& move);
  int NextSeatDeepDraws(const PlayingCard& card, const RummyBoard& forBoard,
                        const KnownCards* known);
  // The current seat's total less the best total of the others (0 when none is above 0).
  int LeadOverOthers(const RummyBoard& forBoard) const;

  RummyBoard& board_;
  Difficulty difficulty_ = Difficulty::Easy;
  int baseChance_ = 0;
  ComputerRandom random_;
  const OpponentSession* session_ = nullptr;
  std::optional<Strength> strength_;
};

}  // namespace Tallowen
