#pragma once

#include <optional>
#include <string_view>

#include "core/shared_instance.h"
#include "economy/slots/slot_configuration.h"
#include "platform/base/random.h"

namespace Tallowen {

// Hands out the machines of the slot table, read once at the start of the run, each with its
// outcome drawn before the reels move. Owned by the application.
class SlotManager : public SharedInstance<SlotManager> {
 public:
  SlotManager(std::optional<SlotSelector> table, Engine::Random& random)
      : table_(std::move(table)), random_(random) {}

  // A copy of the named machine with every reel's target drawn and the rewards and multiplier
  // they give. A "daily" machine whose free spin is not due draws by the `paid` weights and pays
  // half of every quantity, multipliers' factors included. None without a table or machine.
  static std::optional<SlotConfiguration> CreateSlotConfiguration(std::string_view type, int level);
  // The same with the due test given, for callers that have made it.
  static std::optional<SlotConfiguration> CreateSlotConfiguration(std::string_view type, int level,
                                                                  bool due);
  static bool HasConfiguration(std::string_view type);

 private:
  std::optional<SlotSelector> table_;
  Engine::Random& random_;
};

}  // namespace Tallowen
