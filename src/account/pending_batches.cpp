/*
 * Keeps one statistics batch and one inventory batch in the PlayfabObject cache, beside the
 * changes that are still pending. Taking a batch moves the pending entries to the sending keys
 * with an identifier and a player, reading rebuilds it from those keys for another send, and
 * settling erases them. Look for an existing batch before taking a new one, because taking
 * overwrites the sending keys. Each completed take or settle ends with AppStateUpdated.
 */
#include "account/pending_batches.h"

#include <charconv>

#include "account/playfab_manager.h"
#include "core/storage_manager.h"
#include "platform/base/log.h"

namespace Tallowen {

namespace {

std::map<std::string, std::int32_t> Narrow(const WholeNumberMap& values) {
  std::map<std::string, std::int32_t> narrow;
  for (const auto& [name, value] : values) narrow[name] = static_cast<std::int32_t>(value);
  return narrow;
}

// Gives empty text for a missing entry and for one that holds no text, so callers can treat an
// empty identifier as no batch.
std::string TextOf(const ValueMap& cache, std::string_view key) {
  auto found = cache.find(key);
  if (found == cache.end() || found->second.Text() == nullptr) return {};
  return *found->second.Text();
}

void Erase(ValueMap& cache, std::string_view key) {
  if (auto found = cache.find(key); found != cache.end()) cache.erase(found);
}

// The pending entry of that kind, moved out of the cache; empty when missing or of another kind.
template <class T>
T Take(ValueMap& cache, std::string_view key) {
  T taken;
  if (auto found = cache.find(key); found != cache.end()) {
    // An entry of another kind is not returned, yet it is still erased below.
    if (auto* held = std::get_if<T>(&found->second.Kind())) taken = std::move(*held);
    cache.erase(found);
  }
  return taken;
}

template <class T>
const T* Find(const ValueMap& cache, std::string_view key) {
  auto found = cache.find(key);
  return found == cache.end() ? nullptr : std::get_if<T>(&found->second.Kind());
}

}  // namespace

std::optional<StatisticsBatch> PendingBatches::Statistics() {
  const ValueMap* cache = StorageManager::PlayfabObject();
  if (cache == nullptr) return std::nullopt;
  std::string id = TextOf(*cache, kStatisticsId);
  const auto* values = Find<WholeNumberMap>(*cache, kStatisticsSent);
  // Both the identifier and the values must be there. Inventory() asks for the identifier alone,
  // since a batch may hold only items or only currencies.
  if (id.empty() || values == nullptr) return std::nullopt;
  return StatisticsBatch{id, TextOf(*cache, kStatisticsPlayer), Narrow(*values)};
}

std::optional<StatisticsBatch> PendingBatches::TakeStatistics(std::string id, std::string player) {
  ValueMap* cache = StorageManager::PlayfabObject();
  if (cache == nullptr) return std::nullopt;
  // Take empties the pending key, so a change recorded from here on starts a new entry and cannot
  // alter the batch.
  auto pending = Take<WholeNumberMap>(*cache, PlayFabManager::kStatistics);
  if (pending.empty()) return std::nullopt;
  // Copied rather than moved, because Narrow still reads the map for the returned batch.
  cache->insert_or_assign(std::string(kStatisticsSent), pending);
  cache->insert_or_assign(std::string(kStatisticsId), id);
  cache->insert_or_assign(std::string(kStatisticsPlayer), player);
  StorageManager::AppStateUpdated();
  return StatisticsBatch{std::move(id), std::move(player), Narrow(pending)};
}

std::optional<InventoryBatch> PendingBatches::Inventory() {
  const ValueMap* cache = StorageManager::PlayfabObject();
  if (cache == nullptr) return std::nullopt;
  std::string id = TextOf(*cache, kInventoryId);
  if (id.empty()) return std::nullopt;
  InventoryBatch batch{id, TextOf(*cache, kInventoryPlayer), {}, {}};
  if (const auto* items = Find<TextList>(*cache, kItemsSent)) batch.items = *items;
  if (const auto* currencies = Find<WholeNumberMap>(*cache, kCurrenciesSent)) {
    batch.currencies = Narrow(*currencies);
  }
  return batch;
}

std::optional<InventoryBatch> PendingBatches::TakeInventory(std::string id, std::string player) {
  ValueMap* cache = StorageManager::PlayfabObject();
  if (cache == nullptr) return std::nullopt;
  auto items = Take<TextList>(*cache, PlayFabManager::kUnlocks);
  auto currencies = Take<WholeNumberMap>(*cache, PlayFabManager::kCurrencies);
  // One kind is enough for a batch; the other is then stored and sent empty.
  if (items.empty() && currencies.empty()) return std::nullopt;
  cache->insert_or_assign(std::string(kItemsSent), items);
  cache->insert_or_assign(std::string(kCurrenciesSent), currencies);
  cache->insert_or_assign(std::string(kInventoryId), id);
  cache->insert_or_assign(std::string(kInventoryPlayer), player);
  StorageManager::AppStateUpdated();
  return InventoryBatch{std::move(id), std::move(player), std::move(items), Narrow(currencies)};
}

void PendingBatches::SettleStatistics(std::string_view id) {
  ValueMap* cache = StorageManager::PlayfabObject();
  // An answer that carries an older identifier leaves the current batch in place.
  if (cache == nullptr || TextOf(*cache, kStatisticsId) != id) return;
  for (auto key : {kStatisticsSent, kStatisticsId, kStatisticsPlayer}) Erase(*cache, key);
  StorageManager::AppStateUpdated();
}

void PendingBatches::SettleInventory(std::string_view id) {
  ValueMap* cache = StorageManager::PlayfabObject();
  if (cache == nullptr || TextOf(*cache, kInventoryId) != id) return;
  for (auto key : {kItemsSent, kCurrenciesSent, kInventoryId, kInventoryPlayer}) {
    Erase(*cache, key);
  }
  StorageManager::AppStateUpdated();
}

void PendingBatches::ReturnForeign(std::string_view player) {
  // The batch is a copy, so its values survive the settling that erases the sending keys. A batch
  // stored without a player has an empty one and goes back too, unless `player` is empty as well.
  if (auto batch = Statistics(); batch && batch->player != player) {
    Engine::Log::Warning("PlayFabManager: statistics sent for another player go back to pending");
    SettleStatistics(batch->id);
    for (const auto& [name, value] : batch->values) {
      PlayFabManager::PublishStatisticsUpdate(name, value, false);
    }
  }
  if (auto batch = Inventory(); batch && batch->player != player) {
    Engine::Log::Warning(
        "PlayFabManager: an inventory sent for another player goes back to pending");
    SettleInventory(batch->id);
    for (const auto& item : batch->items) PlayFabManager::PublishThemeUnlock(item, false);
    for (const auto& [code, delta] : batch->currencies) {
      PlayFabManager::PublishCurrencyUpdate(code, delta, false);
    }
  }
}

std::optional<std::int64_t> PendingBatches::ParseVersion(std::string_view text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number that fits 64 bits: "12" and "-3" pass, while "12a", " 12"
  // and "+12" give none.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::int64_t PendingBatches::StoredVersion(std::string_view key) {
  const ValueMap* cache = StorageManager::PlayfabObject();
  if (cache == nullptr) return 0;
  auto found = cache->find(key);
  // A missing version is the normal first state and is not logged; only an entry that cannot be
  // read is.
  if (found == cache->end()) return 0;
  const std::string* text = found->second.Text();
  std::optional<std::int64_t> version = text ? ParseVersion(*text) : std::nullopt;
  if (!version) {
    Engine::Log::Warning("PlayFabManager: the stored {} is not a version; taken as 0", key);
    return 0;
  }
  return *version;
}

}  // namespace Tallowen
