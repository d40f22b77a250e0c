/*
 * Draws the outcome of a spin before anything is shown. CreateSlotConfiguration takes a copy from
 * the shared table, shuffles and draws each reel, and records the multiplier and the paying reels
 * in that copy. Without a shared manager, a table or a machine of the given type the result is
 * empty.
 */
#include "economy/slots/slot_manager.h"

#include "economy/currency_manager.h"

namespace Tallowen {

std::optional<SlotConfiguration> SlotManager::CreateSlotConfiguration(std::string_view type,
                                                                      int level) {
  const bool due = type == "daily" && CurrencyManager::ShouldDisplayDailyBonus();
  return CreateSlotConfiguration(type, level, due);
}

std::optional<SlotConfiguration> SlotManager::CreateSlotConfiguration(std::string_view type,
                                                                      int level, bool due) {
  SlotManager* manager = Shared();
  if (manager == nullptr || !manager->table_) return std::nullopt;
  std::optional<SlotConfiguration> made = manager->table_->GetConfiguration(type, level);
  if (!made) return std::nullopt;
  // Only a daily machine that is not due is reduced; other types keep the full table, yet
  // dailyBonus stays false for them.
  const bool reduced = type == "daily" && !due;
  made->dailyBonus = type == "daily" && due;
  for (std::size_t index = 0; index < made->reels.size(); ++index) {
    SlotReel& reel = made->reels[index];
    if (reduced) {
      for (SlotItem& item : reel.items) {
        // Must precede the draw, because ComputeTarget reads `odds`. The halving rounds down, so
        // 25 becomes 12 and a multiplier of 5 becomes 2.
        item.odds = item.paid;
        item.quantity /= 2;
      }
    }
    reel.ShuffleItems(manager->random_);
    reel.ComputeTarget(manager->random_);
    const SlotItem* target = reel.Target();
    if (target == nullptr) continue;
    switch (target->type) {
      case SlotItemType::Multiplier:
        // Kept apart from the rewards and applied later by Amount, so reel order does not matter:
        // 50 coins on the first reel and a factor of 3 on the last pay 150.
        made->multiplier = target->quantity;
        break;
      case SlotItemType::Coins:
      case SlotItemType::Chips:
      case SlotItemType::Experience:
        made->rewards.push_back(index);
        break;
      case SlotItemType::None:
        break;
    }
  }
  return made;
}

bool SlotManager::HasConfiguration(std::string_view type) {
  SlotManager* manager = Shared();
  return manager && manager->table_ && manager->table_->GetConfiguration(type, 0).has_value();
}

}  // namespace Tallowen
