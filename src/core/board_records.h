#pragma once

#include <memory>

#include "core/typed_json.h"
#include "rules/rummy_board.h"

// The records of the saved game: each of the board's stored fields written under its own name,
// every record an object led by its "$type", every list a "$type" with its "$values". A Persian
// board, hand or meld is written under its own type name and read back as such.
namespace Tallowen::BoardRecords {

using TypedJson::Json;

// What the saved game needs of the card counter's owner: its record, written beside the board's
// fields under "knownCards", and a counter rebuilt from it.
class CardCounterRecords {
 public:
  virtual ~CardCounterRecords() = default;
  virtual Json Write(const CardCounter& counter) const = 0;
  // Throws TypedJson::Error when the record cannot be the counter of a board of `playerCount`.
  virtual std::unique_ptr<CardCounter> Read(const Json& record, int playerCount) const = 0;
};

// Counters of the cards' own kind are written through `counters`; without one, or when the board
// has no counter, "knownCards" is null.
Json WriteBoard(const RummyBoard& board, const CardCounterRecords* counters);

// The board that a record holds, with `services` as its outward calls. Throws when the record is
// not a board, or is one that cannot be a game: a seat or enumeration out of range, a count of
// seats, hands or totals that does not fit the mode, a card that is no card or that lies twice.
// Without `counters`, or for a null "knownCards", the board starts a fresh counter from
// `services`.
RummyBoard ReadBoard(const Json& record, std::shared_ptr<BoardServices> services,
                     const CardCounterRecords* counters);

// The records that the card counter's own record is made of.
Json WriteCards(const CardCollection& cards);
CardCollection ReadCards(const Json& record);

}  // namespace Tallowen::BoardRecords
