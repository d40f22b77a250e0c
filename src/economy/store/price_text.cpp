#include "economy/store/price_text.h"

#include "economy/store_catalogue.h"

std::string PriceText(std::string_view iapId) {
  const Tallowen::InAppPurchase* entry = Tallowen::StoreCatalogue::GetIAP(iapId);
  if (entry == nullptr || entry->Cost().empty()) return {};
  return entry->localizedCost.empty() ? "$" + entry->defaultCost : entry->localizedCost;
}

std::string GroupedDigits(std::int64_t amount) {
  const std::string digits = std::to_string(amount < 0 ? -amount : amount);
  std::string grouped = amount < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}
