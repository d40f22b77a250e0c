/*
 * Turns the JSON table of slot machines into checked configurations and works out what a drawn
 * machine pays. The parsing helpers throw on bad data, ParseList catches that machine by machine,
 * and SlotSelector hands out copies of what is left. A caller shuffles and draws the reels of such
 * a copy and fills in its multiplier and rewards; Rewards, Amount and RewardsFit then read them,
 * and ApplyRewards credits the balances. Copies are needed because shuffling and drawing change a
 * reel in place.
 */
#include "economy/slots/slot_configuration.h"

#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <utility>

#include "account/playfab_manager.h"
#include "core/statistics_access_layer.h"
#include "economy/currency_manager.h"
#include "platform/base/log.h"
#include "rules/enums.h"

namespace Tallowen {
namespace {

using Json = nlohmann::json;

// A missing key gives the fallback, but a key that is present with null, a string or 2.0 throws,
// so a bad value rejects the machine instead of becoming a default.
int IntIn(const Json& object, const char* key, int fallback, int low, int high) {
  if (!object.contains(key)) return fallback;
  const Json& value = object.at(key);
  if (!value.is_number_integer())
    throw std::invalid_argument(std::string(key) + " is not a whole number");
  const auto number = value.get<std::int64_t>();
  // Tested on 64 bits before narrowing; after the cast, 4294967297 would pass as 1.
  if (number < low || number > high) throw std::out_of_range(std::string(key) + " is out of range");
  return static_cast<int>(number);
}

const Json& List(const Json& object, const char* key) {
  // A missing key throws here as well, so an absent list rejects the machine like a malformed one.
  const Json& list = object.at(key);
  if (!list.is_array()) throw std::invalid_argument(std::string(key) + " is not a list");
  return list;
}

SlotItem ParseItem(const Json& object) {
  if (!object.is_object()) throw std::invalid_argument("a symbol is not an object");
  SlotItem item;
  if (object.contains("type"))
    item.type = Enums::Parse<SlotItemType>(object.at("type").get<std::string>());
  item.size = IntIn(object, "size", 0, 0, 2);
  item.quantity = IntIn(object, "quantity", 0, 0, SlotSelector::kMaxQuantity);
  item.odds = IntIn(object, "odds", 0, 0, SlotSelector::kMaxWeight);
  item.paid = IntIn(object, "paid", 0, 0, SlotSelector::kMaxWeight);
  // Needs the quantity read above: a multiplier without one has 0 and is refused.
  if (item.type == SlotItemType::Multiplier &&
      (item.quantity < SlotSelector::kMinFactor || item.quantity > SlotSelector::kMaxFactor)) {
    throw std::out_of_range("a multiplier's factor is out of range");
  }
  return item;
}

SlotReel ParseReel(const Json& object) {
  if (!object.is_object()) throw std::invalid_argument("a reel is not an object");
  SlotReel reel;
  for (const Json& item : List(object, "items")) reel.items.push_back(ParseItem(item));
  if (reel.items.empty()) throw std::invalid_argument("a reel has no symbols");
  // The upper bound comes from the symbols just read, so five symbols allow -1 to 4.
  reel.targetIndex = IntIn(object, "targetIndex", -1, -1, static_cast<int>(reel.items.size()) - 1);
  return reel;
}

SlotConfiguration ParseConfiguration(const Json& object) {
  if (!object.is_object()) throw std::invalid_argument("a machine is not an object");
  SlotConfiguration configuration;
  configuration.id = object.value("id", std::string());
  configuration.group = object.value("group", std::string());
  configuration.level = IntIn(object, "level", -1, INT32_MIN, INT32_MAX);
  for (const Json& reel : List(object, "reels")) configuration.reels.push_back(ParseReel(reel));
  if (configuration.reels.size() < SlotSelector::kShownReels) {
    throw std::invalid_argument("a machine has fewer reels than it shows");
  }
  return configuration;
}

std::vector<SlotConfiguration> ParseList(const Json& table, const char* key) {
  std::vector<SlotConfiguration> list;
  if (!table.contains(key)) return list;
  const Json& entries = table.at(key);
  if (!entries.is_array()) {
    Engine::Log::Error("SlotSelector: {} is not a list", key);
    return list;
  }
  for (const Json& entry : entries) {
    // A malformed machine is left out; the next one in its list is used instead.
    try {
      // The machine is added after it has parsed completely, so a failure leaves no partial entry
      // in the list.
      list.push_back(ParseConfiguration(entry));
    } catch (const std::exception& failure) {
      Engine::Log::Exception(std::string("Reading a slot machine of ") + key, failure);
    }
  }
  return list;
}

}  // namespace

// The pointer goes into `items`, so take it after the shuffle: a swap puts another symbol in its
// place.
const SlotItem* SlotReel::Target() const {
  if (targetIndex < 0 || static_cast<std::size_t>(targetIndex) >= items.size()) return nullptr;
  return &items[static_cast<std::size_t>(targetIndex)];
}

// Fisher-Yates: position i takes a random symbol from those at i or later. `moved` follows the
// target through the swaps: a target at 0 goes to 3 when 0 and 3 swap, then to 2 when 2 and 3
// swap.
void SlotReel::ShuffleItems(Engine::Random& random) {
  if (items.empty()) return;
  const int n = static_cast<int>(items.size());
  const int target = targetIndex;
  int moved = target;
  for (int i = 0; i < n - 1; ++i) {
    const int j = random.Range(i, n);
    if (j == i) continue;
    std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(j)]);
    if (moved == i) {
      moved = j;
    } else if (moved == j) {
      moved = i;
    }
  }
  if (target >= 0) targetIndex = moved;
}

// Odds of 3, 2 and 5 give draws 0 to 9 and running sums 3, 5 and 10: draws 0 to 3 take the first
// symbol, 4 and 5 the second, 6 to 9 the third. If the odds are all 0, the first symbol is taken.
void SlotReel::ComputeTarget(Engine::Random& random) {
  if (targetIndex != -1 || items.empty()) return;
  std::int64_t total = 0;
  for (const SlotItem& item : items) total += item.odds;
  // Many heavy symbols can sum past an int.
  const std::int64_t draw =
      total > 0 ? std::uniform_int_distribution<std::int64_t>(0, total - 1)(random.Engine()) : 0;
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    sum += items[i].odds;
    if (sum >= draw) {
      targetIndex = static_cast<int>(i);
      return;
    }
  }
}

// Multiplier, dailyBonus and rewards are left at their defaults on purpose. A new field that comes
// from the table must be copied here too.
SlotConfiguration SlotConfiguration::CreateInstance() const {
  SlotConfiguration copy;
  copy.id = id;
  copy.group = group;
  copy.level = level;
  copy.reels = reels;
  return copy;
}

std::vector<const SlotItem*> SlotConfiguration::Rewards() const {
  std::vector<const SlotItem*> items;
  for (std::size_t index : rewards) {
    if (index < reels.size()) {
      if (const SlotItem* target = reels[index].Target()) items.push_back(target);
    }
  }
  return items;
}

std::int64_t SlotConfiguration::Amount(const SlotItem& reward) const {
  return static_cast<std::int64_t>(reward.quantity) * multiplier;
}

// Coins and chips are summed over the reels first, since two rewards may fit singly but not
// together. Coin rewards of 50 and 20 at multiplier 2, after a cost of 10, are tested as 130.
// Experience is not tested.
bool SlotConfiguration::RewardsFit(int atMultiplier, std::int64_t coinsSpent) const {
  std::int64_t coins = 0;
  std::int64_t chips = 0;
  for (const SlotItem* reward : Rewards()) {
    const std::int64_t amount = static_cast<std::int64_t>(reward->quantity) * atMultiplier;
    if (reward->type == SlotItemType::Coins) coins += amount;
    if (reward->type == SlotItemType::Chips) chips += amount;
  }
  return CurrencyManager::CanAddCurrency(coins - coinsSpent) && CurrencyManager::CanAddChips(chips);
}

bool SlotConfiguration::ApplyRewards() const {
  // Has to precede the first credit, because nothing below is undone.
  if (!RewardsFit(multiplier)) {
    Engine::Log::Warning("SlotConfiguration: the balances have no room for the rewards");
    return false;
  }
  for (const SlotItem* reward : Rewards()) {
    const std::int64_t amount = Amount(*reward);
    switch (reward->type) {
      case SlotItemType::Chips:
        CurrencyManager::AddChips(amount, false);
        break;
      case SlotItemType::Coins:
        CurrencyManager::AddCurrency(amount, false);
        break;
      case SlotItemType::Experience:
        // Table values fit an int: at most 1,000,000 times a factor of 10.
        StatisticsAccessLayer::RecordExperience(static_cast<int>(amount));
        break;
      case SlotItemType::None:
      case SlotItemType::Multiplier:
        break;
    }
  }
  PlayFabManager::PublishPendingEvents();
  return true;
}

std::optional<SlotConfiguration> SlotSelector::GetConfiguration(std::string_view type,
                                                                int /*level*/) const {
  const std::vector<SlotConfiguration>* list = nullptr;
  if (type == "daily") list = &daily;
  if (type == "levelUp") list = &levelUp;
  if (type == "tutorial") list = &tutorial;
  if (list == nullptr || list->empty()) return std::nullopt;
  return list->front().CreateInstance();
}

std::optional<SlotSelector> SlotSelector::Parse(std::string_view text) {
  // With exceptions turned off, bad text gives a discarded value, which fails the object test
  // below.
  Json table = Json::parse(text, nullptr, false);
  if (!table.is_object()) {
    Engine::Log::Error("SlotSelector: the slot machine table is unreadable");
    return std::nullopt;
  }
  SlotSelector selector;
  selector.daily = ParseList(table, "daily");
  selector.levelUp = ParseList(table, "levelUp");
  selector.tutorial = ParseList(table, "tutorial");
  if (selector.daily.empty()) Engine::Log::Error("SlotSelector: no daily slot machine");
  return selector;
}

}  // namespace Tallowen
