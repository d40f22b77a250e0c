#pragma once

#include <string_view>
#include <vector>

#include "core/shared_instance.h"
#include "economy/in_app_purchase.h"

namespace Tallowen {

// The store catalogue, read once from "Data/Store", and its lookups by product identifier. The
// purchase adapter fills in the stores' localised prices.
class StoreCatalogue : public SharedInstance<StoreCatalogue> {
 public:
  static constexpr std::string_view kResourcePath = "Data/Store";

  explicit StoreCatalogue(std::vector<InAppPurchase> products) : products_(std::move(products)) {}

  // The first entry with the identifier; none for an identifier that is not in the catalogue, or
  // without a catalogue.
  static InAppPurchase* GetIAP(std::string_view id);
  // The same, by the entry's Samsung identifier.
  static InAppPurchase* GetSamsungIAP(std::string_view id);

  std::vector<InAppPurchase>& Products() { return products_; }

 private:
  std::vector<InAppPurchase> products_;
};

}  // namespace Tallowen
