/*
 * Maps each unlock to a fixed title and description; both point to string literals, so a caller
 * may keep the pointers for as long as the program runs.
 */
#include "economy/unlock_text.h"

using Tallowen::UnlockType;

UnlockText UnlockTextOf(UnlockType type) {
  switch (type) {
    case UnlockType::Expert:
      return {"Expert", "The strongest computer players, who count every card."};
    case UnlockType::ThreePlayers:
      return {"Three Players", "Seven cards each against two computer players."};
    case UnlockType::Partnership:
      return {"Partnership", "Two teams of two: you and your partner against the rest."};
    case UnlockType::Persian:
      return {"Persian", "Teams, four jokers of their own, and two hands a game."};
    case UnlockType::DealerGambit:
      return {"Dealer's Gambit", "The dealer's joker: wild, double score or a discard split."};
    case UnlockType::Speed:
      return {"Speed", "One hand decides the game."};
    // Neither pointer is null here, so callers can build strings from the result unchecked.
    default:
      return {"", ""};
  }
}
