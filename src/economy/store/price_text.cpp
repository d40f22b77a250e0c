/*
 * Turns catalogue prices and whole amounts into the text shown on store cards.
 */
#include "economy/store/price_text.h"

#include "economy/store_catalogue.h"

std::string PriceText(std::string_view iapId) {
  const Tallowen::InAppPurchase* entry = Tallowen::StoreCatalogue::GetIAP(iapId);
  if (entry == nullptr || entry->Cost().empty()) return {};
  return entry->localizedCost.empty() ? "$" + entry->defaultCost : entry->localizedCost;
}

std::string GroupedDigits(std::int64_t amount) {
  std::string digits = std::to_string(amount < 0 ? -amount : amount);
  // Works from the right so that earlier commas do not shift later positions: 1234567 gets commas
  // at 4, then 1. Stopping at 0 keeps 100000 from starting with one.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  }
  return amount < 0 ? "-" + digits : digits;
}
