#pragma once

#include <optional>
#include <string>
#include <variant>

#include "cards/card_collection.h"
#include "rules/game_enums.h"
#include "rules/rummy_meld.h"

namespace Tallowen {

// One step of one seat. The board's `ApplyMove` writes into the move it applies (resolved cards,
// the cards a pile draw took or a split removed, the lay-off target, groups, committed jokers),
// so that whoever shows, counts, undoes or sends the move sees what was done.

// NOLINTNEXTLINE(bugprone-exception-escape): its moves are noexcept (see CardCollection)
struct DealMove {
  PlayerId player = PlayerId::None;
  PlayerId dealer = PlayerId::None;
  // The stock as it stood before the first card was dealt.
  CardCollection deck;
  // DealerGambit: the joker set aside for the dealer.
  std::optional<PlayingCard> dealerJoker;
  int handCount = 0;

  static int HandCountForMode(GameMode mode);
};

struct UpturnMove {
  PlayerId player = PlayerId::None;
  PlayingCard card;
};

// NOLINTNEXTLINE(bugprone-exception-escape): its moves are noexcept (see CardCollection)
struct DrawMove {
  PlayerId player = PlayerId::None;
  DrawType drawType = DrawType::Deck;
  PlayingCard card;
  // The pile cards above the drawn card that went into the hand with it, top card first.
  CardCollection handCards;
  // The pile cards below the drawn card that a split took out of play.
  CardCollection splitCards;
  bool isSplitDiscard = false;
  // The joker spent on a split, and whether it came from the dealer joker pile.
  std::optional<PlayingCard> joker;
  bool isDealerJoker = false;
};

// NOLINTNEXTLINE(bugprone-exception-escape): its moves are noexcept (see CardCollection)
struct MeldMove {
  PlayerId player = PlayerId::None;
  // A new meld, or a holder of type Layoff with the cards to lay off.
  RummyMeld meld;
  // The table meld that receives a lay-off; -1 for a new meld.
  int layoffId = -1;

  // The same cards, whatever the seats or targets.
  bool operator==(const MeldMove& other) const { return meld.SameCards(other.meld); }
  std::string ToString() const;
};

struct DiscardMove {
  PlayerId player = PlayerId::None;
  PlayingCard card;
};

struct PowerupMove {
  PlayerId player = PlayerId::None;
  PowerupType powerupType = PowerupType::Joker;
  // The joker added to the hand.
  PlayingCard card;
};

struct DealerJokerMove {
  PlayerId player = PlayerId::None;
  JokerType jokerType = JokerType::Wild;
};

struct JokerBlockMove {
  PlayerId player = PlayerId::None;
  PlayingCard card;
};

using Move = std::variant<DealMove, UpturnMove, DrawMove, MeldMove, DiscardMove, PowerupMove,
                          DealerJokerMove, JokerBlockMove>;

MoveType TypeOf(const Move& move);
PlayerId PlayerOf(const Move& move);

}  // namespace Tallowen
