/*
 * Settles how strongly the computer plays and judges the standing of the game for the scoring
 * code. UpdateDifficulty turns a fixed strength or the configuration into difficulty_, which the
 * scoring then reads, so a decision calls it first. The lead over the other totals drives the
 * ahead and behind tests, and GetBestMeldMove joins the meld search to the discard choice.
 */
#include "ai/computer_player.h"

#include <algorithm>

#include "ai/opponent_session.h"

namespace Tallowen {
namespace {

constexpr int kLeadMargin = 75;
constexpr double kShortestWait = 0.2;
constexpr double kLongestWait = 5.0;

}  // namespace

ComputerPlayer::ComputerPlayer(RummyBoard& board, std::uint32_t seed,
                               const OpponentSession* session)
    : board_(board), difficulty_(board.Config().difficulty), random_(seed), session_(session) {}

void ComputerPlayer::UpdateDifficulty() {
  Difficulty configured = strength_ ? strength_->difficulty : board_.Config().difficulty;
  int level = strength_ ? strength_->level : board_.Config().difficultyLevel;
  // Level 0 or less takes the difficulty as given; from level 1 up the level alone decides.
  if (level <= 0) {
    difficulty_ = configured;
    return;
  }
  constexpr int kHalf = 50;
  switch (level) {
    case 1:
      difficulty_ = Difficulty::Easy;
      break;
    case 2:
      // Next(100) gives 0 to 99 and 51 to 99 pass, so Medium comes up 49 times in 100. The roll is
      // made afresh at each update.
      difficulty_ = random_.Next(100) > kHalf ? Difficulty::Medium : Difficulty::Easy;
      break;
    case 3:
      difficulty_ = Difficulty::Medium;
      break;
    case 4:
      difficulty_ = random_.Next(100) > kHalf ? Difficulty::Hard : Difficulty::Medium;
      break;
    case 5:
      difficulty_ = Difficulty::Hard;
      break;
    case 6:
      // The test is turned round here: 0 to 50 gives Hard, 51 times in 100.
      difficulty_ = random_.Next(100) <= kHalf ? Difficulty::Hard : Difficulty::Expert;
      break;
    default:
      difficulty_ = Difficulty::Expert;
      break;
  }
}

int ComputerPlayer::LeadOverOthers(const RummyBoard& forBoard) const {
  const auto& scores = forBoard.PlayerScores();
  int seat = SeatIndex(forBoard.CurrentPlayer());
  // In team mode alternate seats share a total: seat 3 reads scores[1].
  int own = forBoard.IsTeamMode() ? seat % 2 : seat;
  // A lead of 0 makes both the behind and the ahead test false.
  if (own < 0 || own >= static_cast<int>(scores.size())) return 0;
  int best = 0;
  for (int i = 0; i < static_cast<int>(scores.size()); ++i) {
    if (i != own) best = std::max(best, scores[static_cast<size_t>(i)]);
  }
  return scores[static_cast<size_t>(own)] - best;
}

bool ComputerPlayer::IsPlayerBehind(const RummyBoard& forBoard) const {
  // With 40 against 116 the lead is -76 and the seat is behind; at exactly -75 it is not.
  return -LeadOverOthers(forBoard) > kLeadMargin;
}

bool ComputerPlayer::IsPlayerAhead(const RummyBoard& forBoard) const {
  return LeadOverOthers(forBoard) > kLeadMargin;
}

std::optional<double> ComputerPlayer::OnlineWait(const RummyBoard& forBoard) {
  GameType type = forBoard.Config().type;
  bool online = type == GameType::Online || type == GameType::Friendly;
  // Returning before the draw below means that play without a wait takes no number from the random
  // sequence.
  if (!online || session_ == nullptr || !session_->IsBotOpponent()) return std::nullopt;
  return random_.NextReal(kShortestWait, kLongestWait);
}

int ComputerPlayer::OpponentHandSize(const RummyBoard& forBoard) {
  PlayerId opponent = forBoard.CurrentPlayer() == PlayerId::One ? PlayerId::Two : PlayerId::One;
  return forBoard.Hand(opponent).Count();
}

int ComputerPlayer::Weight(const RummyBoard& forBoard) const {
  constexpr int kCloseToOut = 4;
  return OpponentHandSize(forBoard) < kCloseToOut && IsHardOrExpert() ? 3 : 1;
}

Move ComputerPlayer::GetBestMeldMove(const RummyBoard& forBoard) {
  if (auto meld = ComputeMeldMove(forBoard)) return *meld;
  return ComputeDiscardMove(forBoard);
}

}  // namespace Tallowen
