// The draw decision: the score of each possible draw, and the DealerGambit discard split.
#include <algorithm>

#include "ai/computer_player.h"

namespace Tallowen {
namespace {

constexpr int kTakeJoker = 1000;

int JokersIn(const CardCollection& cards) {
  return static_cast<int>(
      std::count_if(cards.begin(), cards.end(), [](const PlayingCard& c) { return c.IsJoker(); }));
}

// The cards a meld-stage move takes from the mover: its hand and the dealer's joker pile.
int CardsHeld(const RummyBoard& board, PlayerId seat) {
  return board.Hand(seat).Count() + board.DealerJoker().Count();
}

}  // namespace

// Puts the kinds of draw on one scale. The stock is worth a fixed 10, so a discard without use, at
// 0, or a deep draw that swells the hand, at -100, loses to it.
int ComputerPlayer::ScoreDrawMove(const DrawMove& move) {
  constexpr int kStock = 10;
  switch (move.drawType) {
    case DrawType::Deck:
      return kStock;
    case DrawType::MeldDiscard:
      return ScoreSimulatedDraw(move);
    case DrawType::Discard:
      break;
  }
  PlayerId seat = board_.CurrentPlayer();
  const RummyHand& hand = board_.Hand(seat);
  if (move.card.IsJoker()) {
    if (board_.Mode() != GameMode::Persian) return kTakeJoker;
    const auto& melds = board_.Melds();
    bool jokerMeld = std::any_of(melds.begin(), melds.end(), [](const RummyMeld& meld) {
      return meld.Type() == MeldType::Jokers;
    });
    int held = JokersIn(hand);
    // In Persian mode a joker is worth taking with two already in hand or a joker meld on the
    // table. With one in hand it still beats the stock at 100; with none it scores 0.
    if (jokerMeld || held >= 2) return kTakeJoker;
    return held == 1 ? 100 : 0;
  }
  // The card is added to a copy, so the melds and lay-offs can be searched as if it had been drawn
  // while the board's hand stays as it is.
  RummyHand working(hand);
  working.AppendCard(move.card);
  std::vector<MeldMove> layoffs = working.ComputePossibleLayoffs(board_);
  std::vector<RummyMeld> melds = working.ComputePossibleMelds(board_);
  int score = 0;
  for (const auto& layoff : layoffs) {
    if (!layoff.meld.Cards().ContainsCard(move.card)) continue;
    int value = ScoreLayoff(layoff, melds, board_);
    // A negative value rejects this lay-off and the search goes on to the next one; the first
    // accepted one counts.
    if (value >= 0) {
      score = value;
      break;
    }
  }
  for (const auto& meld : melds) {
    if (!meld.Cards().ContainsCard(move.card)) continue;
    int value = ScoreMeld(MeldMove{seat, meld, -1}, layoffs, board_);
    if (value >= 0) {
      // An accepted meld replaces the lay-off's score, even when it is lower.
      score = value;
      break;
    }
  }
  return score;
}

// Plays the draw and the following meld stage on a copy, then compares the seat's hand points.
// Starting from 40 with 30 points melded, ending at 35 scores 1030, at 40 scores 530, at 46 scores
// 330, and at 47 scores -100.
int ComputerPlayer::ScoreSimulatedDraw(const DrawMove& move) {
  PlayerId seat = board_.CurrentPlayer();
  auto index = static_cast<size_t>(SeatIndex(seat));
  int before = board_.HandPoints()[index];
  RummyBoard copy = board_.SimulationCopy();
  Move draw = move;
  if (copy.ApplyMove(draw)) {
    while (copy.Stage() == GameStage::MeldDiscard || copy.Stage() == GameStage::Meld) {
      GameStage stage = copy.Stage();
      int held = CardsHeld(copy, seat);
      Move next = GetBestMeldMove(copy);
      bool applied = copy.ApplyMove(next);
      // A move that changes nothing would be chosen again and again.
      if (!applied || (copy.Stage() == stage && CardsHeld(copy, seat) == held)) break;
    }
  }
  int after = copy.HandPoints()[index];
  int melded = copy.MeldPoints()[index];
  if (after < before) return melded + 1000;
  if (after == before) return melded + 500;
  if (after - before > 6) return -100;
  return melded + 300;
}

void ComputerPlayer::CheckJokerSplit(DrawMove& move, const RummyBoard& forBoard) {
  constexpr int kWorthSplitting = 30;
  if (forBoard.Mode() != GameMode::DealerGambit ||
      forBoard.GetJokerType() != JokerType::DiscardSplit ||
      move.drawType != DrawType::MeldDiscard) {
    return;
  }
  if (IsHardOrExpert()) {
    int below = 0;
    for (const auto& card : forBoard.DiscardPile()) {
      // Adds up the pile from the bottom to the taken card, leaving out jokers. An ace, a king and
      // a 4 make 15 + 10 + 4 = 29, too little to split; a 5 in place of the 4 reaches 30.
      if (card.Equals(move.card)) break;
      if (card.IsJoker()) continue;
      int rank = card.Rank();
      below += rank == CardLibrary::kAce ? 15 : std::min(rank, 10);
    }
    if (below < kWorthSplitting) return;
  } else if (R() <= 50) {
    return;
  }
  PlayerId seat = move.player;
  // The dealer's own joker is used before one from the hand.
  if (seat == forBoard.Dealer() && forBoard.DealerJoker().Count() == 1) {
    move.joker = forBoard.DealerJoker()[0];
    move.isDealerJoker = true;
  } else {
    const auto& hand = forBoard.Hand(seat);
    auto joker =
        std::find_if(hand.begin(), hand.end(), [](const PlayingCard& c) { return c.IsJoker(); });
    if (joker == hand.end()) return;
    move.joker = *joker;
    move.isDealerJoker = false;
  }
  // Set last, so a move is marked as split once it has a joker; with none found it returned above
  // unchanged.
  move.isSplitDiscard = true;
}

}  // namespace Tallowen
