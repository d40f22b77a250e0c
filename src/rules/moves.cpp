/*
 * Gives the hand size for each mode, a text form of a meld move, and the type and seat of
 * whichever move the variant holds.
 */
#include "rules/moves.h"

#include <fmt/format.h>

namespace Tallowen {

int DealMove::HandCountForMode(GameMode mode) {
  constexpr int kLongHand = 13;
  constexpr int kShortHand = 7;
  switch (mode) {
    case GameMode::ThreePlayers:
    case GameMode::Partnership:
    case GameMode::Persian:
      return kShortHand;
    default:
      return kLongHand;
  }
}

std::string MeldMove::ToString() const {
  return fmt::format("[MeldMove: LayoffId={}, Meld={}]", layoffId, meld.ToString());
}

MoveType TypeOf(const Move& move) {
  // Listed in the order of the alternatives of `Move`, not by number; reordering the variant means
  // reordering this.
  constexpr MoveType kTypes[] = {MoveType::Deal,        MoveType::Upturn,    MoveType::Draw,
                                 MoveType::Meld,        MoveType::Discard,   MoveType::Powerup,
                                 MoveType::DealerJoker, MoveType::JokerBlock};
  return kTypes[move.index()];
}

PlayerId PlayerOf(const Move& move) {
  return std::visit([](const auto& m) { return m.player; }, move);
}

}  // namespace Tallowen
