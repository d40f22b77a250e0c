/*
 * Drives a board through its stages until the game ends, the hand limit is reached or a move goes
 * wrong, and renders moves as text. The board itself deals, turns up the first card and scores,
 * while the other stages ask the current seat's player for a move and apply it. The first error
 * text ends the loop, so a failing playout still returns the counts reached by then.
 */
#include "rules/playout.h"

#include <fmt/format.h>

#include "rules/enums.h"
#include "rules/rummy_board.h"
#include "rules/seat_player.h"

namespace Tallowen {
namespace {

// No turn lays down more melds and lay-offs than a hand has cards; far beyond that, the meld
// stage would never end.
constexpr int kMeldStageLimit = 100;

}  // namespace

PlayoutResult PlayGame(RummyBoard& board, const std::vector<SeatPlayer*>& seats,
                       Engine::Random& random, int handLimit, PlayoutObserver* observer) {
  PlayoutResult result;
  int meldStageMoves = 0;
  // Looked up afresh at each call, since the current player changes as moves are applied; `seats`
  // must be in SeatIndex order.
  auto seatPlayer = [&]() { return seats[static_cast<size_t>(SeatIndex(board.CurrentPlayer()))]; };
  auto apply = [&](Move move) {
    // ApplyMove fills in this local copy, so the observer gets the completed move. A refused move
    // is neither counted nor observed.
    if (!board.ApplyMove(move)) {
      result.error = "refused " + MoveText(move);
      return;
    }
    ++result.moves;
    if (observer) observer->MoveApplied(board, move);
  };
  while (board.Stage() != GameStage::GameOver && result.error.empty()) {
    // Tested before the next stage starts: with a limit of 2, the loop stops once the second hand
    // is scored, before a third is dealt.
    if (handLimit > 0 && result.hands >= handLimit) break;
    switch (board.Stage()) {
      case GameStage::Deal: {
        Move move = board.StartNewHand(random);
        ++result.moves;
        if (observer) observer->MoveApplied(board, move);
        break;
      }
      case GameStage::UpTurn: {
        Move move = board.DiscardUpturnCard();
        ++result.moves;
        if (observer) observer->MoveApplied(board, move);
        break;
      }
      case GameStage::DealerSelect:
        apply(seatPlayer()->ChooseDealerJoker(board));
        break;
      case GameStage::Draw:
        meldStageMoves = 0;
        apply(seatPlayer()->ChooseDraw(board));
        break;
      case GameStage::MeldDiscard:
      case GameStage::Meld: {
        Move move = seatPlayer()->ChooseMeldStageMove(board);
        // In MeldDiscard the card to meld has to go down first, so a discard ends the playout as
        // an error instead of reaching the board.
        if (board.Stage() == GameStage::MeldDiscard && std::holds_alternative<DiscardMove>(move)) {
          result.error = "the card drawn from deep in the pile cannot be melded";
        } else if (++meldStageMoves > kMeldStageLimit) {
          // Reached on the 101st move since the last draw; the first 100 go through.
          result.error = "the meld stage does not end";
        } else {
          apply(std::move(move));
        }
        break;
      }
      case GameStage::HandOver:
        board.EndHand();
        ++result.hands;
        if (observer) observer->HandScored(board);
        break;
      case GameStage::GameOver:
        break;
    }
  }
  return result;
}

std::string MoveText(const Move& move) {
  return std::visit(
      [](const auto& m) -> std::string {
        using T = std::decay_t<decltype(m)>;
        std::string seat(Enums::Name(m.player));
        if constexpr (std::is_same_v<T, DealMove>) {
          return fmt::format("Deal {} {} {}", seat, m.deck.ToShortString(),
                             m.dealerJoker ? m.dealerJoker->ToShortString() : "");
        } else if constexpr (std::is_same_v<T, UpturnMove>) {
          return fmt::format("Upturn {}", m.card.ToShortString());
        } else if constexpr (std::is_same_v<T, DrawMove>) {
          // The last field stays empty unless the pile is split with a joker.
          return fmt::format("Draw {} {} {} [{}] [{}] {}", seat, Enums::Name(m.drawType),
                             m.card.ToShortString(), m.handCards.ToShortString(),
                             m.splitCards.ToShortString(),
                             m.isSplitDiscard && m.joker ? m.joker->ToShortString() : "");
        } else if constexpr (std::is_same_v<T, MeldMove>) {
          std::string cards;
          for (const auto& card : m.meld) cards += card.ToShortStringWithJoker() + ",";
          return fmt::format("Meld {} {} {} {}", seat, m.layoffId, cards, m.meld.Multiplier());
        } else if constexpr (std::is_same_v<T, DiscardMove>) {
          return fmt::format("Discard {} {}", seat, m.card.ToShortString());
        } else if constexpr (std::is_same_v<T, PowerupMove>) {
          return fmt::format("Powerup {} {}", seat, m.card.ToShortString());
        } else if constexpr (std::is_same_v<T, DealerJokerMove>) {
          return fmt::format("DealerJoker {} {}", seat, Enums::Name(m.jokerType));
        } else {
          // What is left is the joker block; a new kind of move needs its own branch above, or it
          // would print under this name.
          return fmt::format("JokerBlock {} {}", seat, m.card.ToShortString());
        }
      },
      move);
}

}  // namespace Tallowen
