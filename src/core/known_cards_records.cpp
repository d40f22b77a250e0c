/*
 * Turns the KnownCards counter into a JSON record and back, using the board's own card records for
 * each collection. Write and Read must agree on the type names and the four keys. Reading is
 * lenient about the two single collections, which may be missing, but strict about the two lists,
 * which need one entry for each seat.
 */
#include "core/known_cards_records.h"

#include <nlohmann/json.hpp>

#include "ai/known_cards.h"

namespace Tallowen {
namespace {

constexpr std::string_view kKnownCardsType = "KnownCards";
constexpr std::string_view kCollectionListType = "CardCollectionList";

BoardRecords::Json WriteList(const std::vector<CardCollection>& collections) {
  BoardRecords::Json values = BoardRecords::Json::array();
  for (const auto& cards : collections) values.push_back(BoardRecords::WriteCards(cards));
  return TypedJson::List(kCollectionListType, std::move(values));
}

// A missing or null list counts as empty and so fails the size check for a board with players.
// With a playerCount of 4, a list of 3 collections throws as well.
std::vector<CardCollection> ReadList(const BoardRecords::Json& record, const char* key,
                                     int playerCount) {
  std::vector<CardCollection> collections;
  auto found = record.find(key);
  if (found != record.end() && !found->is_null()) {
    for (const auto& item : TypedJson::ListValues(*found, kCollectionListType)) {
      collections.push_back(BoardRecords::ReadCards(item));
    }
  }
  if (collections.size() != static_cast<std::size_t>(playerCount)) {
    throw TypedJson::Error("the card counter does not know one hand for each seat");
  }
  return collections;
}

// A missing or null collection reads as one without cards.
CardCollection ReadCollection(const BoardRecords::Json& record, const char* key) {
  auto found = record.find(key);
  if (found == record.end() || found->is_null()) return {};
  return BoardRecords::ReadCards(*found);
}

}  // namespace

BoardRecords::Json KnownCardsRecords::Write(const CardCounter& counter) const {
  // A counter of another class becomes a JSON null, which the board's reader takes as a reason to
  // start a fresh counter.
  const auto* known = dynamic_cast<const KnownCards*>(&counter);
  if (known == nullptr) return nullptr;
  BoardRecords::Json record = TypedJson::Record(kKnownCardsType);
  record["cardsLeft"] = BoardRecords::WriteCards(known->CardsLeft());
  record["discardPile"] = BoardRecords::WriteCards(known->DiscardPile());
  record["playerHands"] = WriteList(known->PlayerHands());
  record["discardedCards"] = WriteList(known->DiscardedCards());
  return record;
}

std::unique_ptr<CardCounter> KnownCardsRecords::Read(const BoardRecords::Json& record,
                                                     int playerCount) const {
  if (TypedJson::TypeName(record) != kKnownCardsType) {
    throw TypedJson::Error("a card counter of another kind");
  }
  // The counter stays owned here until all four parts are read, so a throw halfway frees it and
  // the caller never gets a partly filled one.
  auto known = std::make_unique<KnownCards>();
  known->CardsLeft() = ReadCollection(record, "cardsLeft");
  known->DiscardPile() = ReadCollection(record, "discardPile");
  known->PlayerHands() = ReadList(record, "playerHands", playerCount);
  known->DiscardedCards() = ReadList(record, "discardedCards", playerCount);
  return known;
}

}  // namespace Tallowen
