#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tallowen {

// A publication on its way to the backend: the pending changes it took, under the identifier the
// server applies once, for the player it was sent to. It stays in the pending cache (so also
// across a restart) until an answer settles it, and is sent again as it was until then.
struct StatisticsBatch {
  std::string id;
  std::string player;
  std::map<std::string, std::int32_t> values;
};

struct InventoryBatch {
  std::string id;
  std::string player;
  std::vector<std::string> items;
  std::map<std::string, std::int32_t> currencies;
};

// The batches in the pending cache. Taking a batch moves the pending entries into it, so what is
// recorded while it travels stays pending for the next one.
class PendingBatches {
 public:
  static constexpr std::string_view kStatisticsSent = "Statistics.Sending";
  static constexpr std::string_view kStatisticsId = "Statistics.SendingId";
  static constexpr std::string_view kStatisticsPlayer = "Statistics.SendingPlayer";
  static constexpr std::string_view kItemsSent = "Inventory.SendingItems";
  static constexpr std::string_view kCurrenciesSent = "Inventory.SendingCurrencies";
  static constexpr std::string_view kInventoryId = "Inventory.SendingId";
  static constexpr std::string_view kInventoryPlayer = "Inventory.SendingPlayer";

  static std::optional<StatisticsBatch> Statistics();
  // None when nothing is pending.
  static std::optional<StatisticsBatch> TakeStatistics(std::string id, std::string player);
  static std::optional<InventoryBatch> Inventory();
  static std::optional<InventoryBatch> TakeInventory(std::string id, std::string player);
  // Forgets the batch with this identifier (the backend has applied it).
  static void SettleStatistics(std::string_view id);
  static void SettleInventory(std::string_view id);
  // A batch of another player than `player` goes back to the pending changes, unsent.
  static void ReturnForeign(std::string_view player);

  // The stored version of that key ("Statistics.Version", "Inventory.Version"); 0 when missing or
  // not a decimal integer (logged).
  static std::int64_t StoredVersion(std::string_view key);
  // A version's text as the backend gives it; none when it is not a decimal integer.
  static std::optional<std::int64_t> ParseVersion(std::string_view text);
};

}  // namespace Tallowen
