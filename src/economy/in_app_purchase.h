#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tallowen {

// A product's identifier in one store: "aapl", "goog", "amzn" or "sams".
struct StoreIdentifier {
  std::string store;
  std::string id;
};

// What a completed purchase grants: "coins", "chips", "jokers", "special" or "mode" (whose id
// names the unlock, or is empty).
struct PurchaseReward {
  std::string id;
  std::string type;
  int amount = 0;
};

// An entry of the store catalogue "Data/Store", each field under its own name.
struct InAppPurchase {
  std::string id;
  std::string name;
  std::string type;
  std::vector<StoreIdentifier> storeIdentifiers;
  std::vector<PurchaseReward> rewards;
  std::string description;
  std::string promo;
  std::string defaultCost;
  std::string localizedCost;
  std::optional<std::string> revenue;

  // The store's localised price, else the default price.
  const std::string& Cost() const { return localizedCost.empty() ? defaultCost : localizedCost; }
  void SetCost(std::string cost) { localizedCost = std::move(cost); }
  static constexpr std::string_view Currency() { return "USD"; }
  bool IsConsumable() const { return type == "consumable"; }
  bool IsSpecialOffer() const { return id.find("iap.special") != std::string::npos; }
  // The stated net revenue, else 70 percent of the default price.
  std::string Revenue() const;
  std::optional<std::string> IdentifierForStore(std::string_view store) const;
  // The sum of the rewards of one type.
  int RewardTotal(std::string_view rewardType) const;
  std::string ToString() const;
};

// The entries of a catalogue's text; nothing when it is not a list of entries.
std::optional<std::vector<InAppPurchase>> ParseCatalogue(std::string_view text);

}  // namespace Tallowen
