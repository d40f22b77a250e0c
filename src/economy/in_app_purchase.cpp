/*
 * Turns the store catalogue's JSON text into InAppPurchase values and answers questions about
 * them. ParseCatalogue checks the outer list and passes each item to ParseEntry, which throws on
 * malformed data; the exception is caught per item, so one bad entry doesn't cost the others.
 */
#include "economy/in_app_purchase.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace Tallowen {
namespace {

constexpr double kNetShare = 0.7;

// A missing or null key gives an empty string. A value of another type makes get throw, which
// rejects the whole entry being parsed.
std::string TextOf(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return {};
  return found->get<std::string>();
}

}  // namespace

std::string InAppPurchase::Revenue() const {
  if (revenue) return *revenue;
  double price = 0;
  // The result code is not read: a cost that doesn't start with a number, or is empty, leaves
  // price at 0.
  std::from_chars(defaultCost.data(), defaultCost.data() + defaultCost.size(), price);
  // To a millionth, so that a price's share reads as people write it (9.99 gives 6.993).
  return fmt::format("{}", std::round(price * kNetShare * 1e6) / 1e6);
}

// The first match wins if a store is listed twice.
std::optional<std::string> InAppPurchase::IdentifierForStore(std::string_view store) const {
  for (const auto& identifier : storeIdentifiers) {
    if (identifier.store == store) return identifier.id;
  }
  return std::nullopt;
}

// Types are compared exactly, and a type with no rewards gives 0. Coin rewards of 100 and 50 total
// 150.
int InAppPurchase::RewardTotal(std::string_view rewardType) const {
  int total = 0;
  for (const auto& reward : rewards) {
    if (reward.type == rewardType) total += reward.amount;
  }
  return total;
}

std::string InAppPurchase::ToString() const {
  return fmt::format("{} ({}, {} rewards, {})", id, name, rewards.size(), Cost());
}

namespace {

// The types whose amount is a quantity to be granted. ParseEntry refuses negative amounts for
// these alone.
bool CountedReward(const PurchaseReward& reward) {
  return reward.type == "coins" || reward.type == "chips" || reward.type == "jokers";
}

InAppPurchase ParseEntry(const nlohmann::json& item) {
  if (!item.is_object()) throw std::runtime_error("an entry is not an object");
  InAppPurchase entry;
  entry.id = TextOf(item, "id");
  if (entry.id.empty()) throw std::runtime_error("an entry has no identifier");
  entry.name = TextOf(item, "name");
  entry.type = TextOf(item, "type");
  for (const auto& store : item.value("storeIdentifiers", nlohmann::json::array())) {
    entry.storeIdentifiers.push_back({TextOf(store, "store"), TextOf(store, "id")});
  }
  for (const auto& reward : item.value("rewards", nlohmann::json::array())) {
    // A missing amount becomes 0 and is accepted, while -5 coins reject the entire entry, not just
    // that reward.
    PurchaseReward made{TextOf(reward, "id"), TextOf(reward, "type"), reward.value("amount", 0)};
    if (CountedReward(made) && made.amount < 0) {
      throw std::runtime_error(fmt::format("{} grants a negative amount", entry.id));
    }
    entry.rewards.push_back(std::move(made));
  }
  entry.description = TextOf(item, "description");
  entry.promo = TextOf(item, "promo");
  entry.defaultCost = TextOf(item, "defaultCost");
  entry.localizedCost = TextOf(item, "localizedCost");
  // A revenue that isn't a string is ignored without rejecting the entry, and Revenue() then works
  // from the default cost.
  if (item.contains("revenue") && item["revenue"].is_string()) {
    entry.revenue = item["revenue"].get<std::string>();
  }
  return entry;
}

}  // namespace

// Text that isn't valid JSON, or isn't an array, gives nullopt; "[]" gives an empty list. Callers
// can thus tell an unreadable catalogue from an empty one.
std::optional<std::vector<InAppPurchase>> ParseCatalogue(std::string_view text) {
  nlohmann::json table;
  try {
    table = nlohmann::json::parse(text);
    if (!table.is_array()) throw std::runtime_error("the catalogue is not a list");
  } catch (const std::exception& failure) {
    Engine::Log::Exception("Reading the store catalogue", failure);
    return std::nullopt;
  }
  std::vector<InAppPurchase> entries;
  for (const auto& item : table) {
    // A malformed entry is left out; the others are still sold.
    try {
      entries.push_back(ParseEntry(item));
    } catch (const std::exception& failure) {
      Engine::Log::Exception("Reading an entry of the store catalogue", failure);
    }
  }
  return entries;
}

}  // namespace Tallowen
