/*
 * Chooses random moves from what the board and the hand report as possible. Nothing is applied
 * here: the chosen move goes back to the caller, and the one change to the board is that asking
 * for draws rebuilds its draw list.
 */
#include "rules/random_player.h"

#include "rules/rummy_board.h"

namespace Tallowen {

DealerJokerMove RandomPlayer::ChooseDealerJoker(const RummyBoard& board) {
  // The pick, 0 to 2, is cast straight to JokerType, so the powers on offer must have those
  // numbers.
  constexpr int kPowers = 3;
  return {board.CurrentPlayer(), static_cast<JokerType>(Pick(kPowers))};
}

DrawMove RandomPlayer::ChooseDraw(RummyBoard& board) {
  const auto& draws = board.GetPossibleDrawMoves();
  // A copy, so that adding the split details leaves the board's own list as it is.
  DrawMove draw = draws[static_cast<size_t>(Pick(static_cast<int>(draws.size())))];
  bool maySplit = board.Mode() == GameMode::DealerGambit &&
                  board.GetJokerType() == JokerType::DiscardSplit &&
                  draw.drawType != DrawType::Deck;
  if (!maySplit || Pick(2) == 0) return draw;
  if (draw.player == board.Dealer() && board.DealerJoker().Count() == 1) {
    draw.isSplitDiscard = true;
    draw.joker = board.DealerJoker()[0];
    draw.isDealerJoker = true;
    return draw;
  }
  // The first joker in hand pays for the split; without one the draw goes back unsplit.
  for (const auto& card : board.Hand(draw.player)) {
    if (card.IsJoker()) {
      draw.isSplitDiscard = true;
      draw.joker = card;
      break;
    }
  }
  return draw;
}

void RandomPlayer::MapJokers(const RummyBoard& board, RummyMeld& meld) {
  bool wildMode = board.Mode() != GameMode::Persian && !(board.Mode() == GameMode::DealerGambit &&
                                                         board.GetJokerType() != JokerType::Wild);
  while (wildMode && !meld.UnmappedJokers().Empty()) {
    // One joker at a time, with the places worked out anew, because mapping one can change where
    // the next may go.
    PlayingCard joker = meld.UnmappedJokers()[0];
    auto places = meld.GetPossibleMappings(joker);
    if (places.empty()) return;
    const auto& place = places[static_cast<size_t>(Pick(static_cast<int>(places.size())))];
    meld.ApplyWildTransform(joker.UniqueId(), place.Rank(), place.Suit());
  }
}

Move RandomPlayer::ChooseMeldStageMove(const RummyBoard& board) {
  PlayerId seat = board.CurrentPlayer();
  const RummyHand& hand = board.Hand(seat);
  std::vector<MeldMove> candidates = hand.ComputePossibleLayoffs(board);
  for (auto& meld : hand.ComputePossibleMelds(board)) {
    candidates.push_back({seat, std::move(meld), RummyMeld::kNoId});
  }
  if (board.Stage() == GameStage::MeldDiscard && board.MeldCard()) {
    // This can leave no candidate; the choice then falls through to a joker block or a discard.
    std::erase_if(candidates, [&](const MeldMove& move) {
      return !move.meld.Cards().ContainsCard(*board.MeldCard());
    });
  }
  if (!candidates.empty()) {
    MeldMove move = candidates[static_cast<size_t>(Pick(static_cast<int>(candidates.size())))];
    if (move.meld.Type() != MeldType::Layoff) MapJokers(board, move.meld);
    return move;
  }
  if (board.CanBlockDealerJoker() && Pick(2) == 0) {
    for (const auto& card : hand) {
      if (card.IsJoker()) return JokerBlockMove{seat, card};
    }
  }
  std::vector<PlayingCard> discards;
  for (const auto& card : hand) {
    if (!board.DrawnCard() || !board.DrawnCard()->Equals(card)) discards.push_back(card);
  }
  // When the drawn card is all the hand holds, it is discarded after all.
  if (discards.empty()) discards.push_back(hand[0]);
  return DiscardMove{seat, discards[static_cast<size_t>(Pick(static_cast<int>(discards.size())))]};
}

}  // namespace Tallowen
