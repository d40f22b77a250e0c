#pragma once

#include "core/board_records.h"

namespace Tallowen {

// The computer opponent's card counter in the saved game: "cardsLeft", "discardPile",
// "playerHands" and "discardedCards", each under its own name.
class KnownCardsRecords : public BoardRecords::CardCounterRecords {
 public:
  BoardRecords::Json Write(const CardCounter& counter) const override;
  std::unique_ptr<CardCounter> Read(const BoardRecords::Json& record,
                                    int playerCount) const override;
};

}  // namespace Tallowen
