#pragma once

#include <optional>

#include "cards/playing_card.h"

namespace CardLibrary {

// What a joker of a meld stands for. `card` names the meld's joker by identity; `triggerCard` is
// the card whose addition made the mapping automatic (none when a player chose it).
struct WildCardMapping {
  PlayingCard card;
  int rank = 0;
  PlayingCardSuit suit = PlayingCardSuit::None;
  std::optional<PlayingCard> triggerCard;
};

}  // namespace CardLibrary
