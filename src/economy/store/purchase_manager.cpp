/*
 * Starts purchases for the store pages and turns a charged catalogue entry into balances and
 * unlocks. PurchaseItem either grants directly in test mode or goes through StorePurchaser, which
 * gets PurchaseCompleted as its grant callback from the constructor. PurchaseCompleted first has
 * MakePlan check the entry as a whole, then applies the rewards, and after that records and
 * announces the purchase. The entry points are static and reach the one shared manager for the
 * test mode and the video hooks.
 */
#include "economy/store/purchase_manager.h"

#include "account/playfab_manager.h"
#include "analytics/analytics_manager.h"
#include "core/notification_manager.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "economy/store/store_purchaser.h"
#include "platform/base/log.h"

using Tallowen::InAppPurchase;
using Tallowen::PurchaseReward;
using Tallowen::StorePurchaser;
using Tallowen::UnlockType;

namespace {

// What a purchase adds to each balance, and the unlock it buys; checked whole before anything is
// granted.
struct Plan {
  std::int64_t coins = 0;
  std::int64_t chips = 0;
  std::int64_t jokers = 0;
  std::optional<UnlockType> unlock;
};

// Returns the reason for refusal, or nothing when the plan can be carried out. It changes no
// balance, so a refusal here leaves the player's account as it was.
std::optional<std::string> MakePlan(const InAppPurchase& entry, Plan& plan) {
  for (const PurchaseReward& reward : entry.rewards) {
    // Refused before summing, since a negative amount could otherwise be hidden by a larger
    // positive one of the same type.
    if (reward.amount < 0 &&
        (reward.type == "coins" || reward.type == "chips" || reward.type == "jokers")) {
      return "Invalid reward";
    }
    if (reward.type == "coins") {
      plan.coins += reward.amount;
    } else if (reward.type == "chips") {
      plan.chips += reward.amount;
    } else if (reward.type == "jokers") {
      plan.jokers += reward.amount;
    } else if (reward.type == "mode") {
      plan.unlock = CurrencyManager::GetSpecialOfferUnlock();
    }
  }
  // The totals are checked, not the single rewards: two coin rewards may each fit while their sum
  // does not.
  if (!CurrencyManager::CanAddCurrency(plan.coins) || !CurrencyManager::CanAddChips(plan.chips) ||
      !CurrencyManager::CanAddJokers(plan.jokers)) {
    return "Balance Full";
  }
  if (plan.unlock && !CurrencyManager::IsPurchaseUnlocked(*plan.unlock)) {
    // For example, 5000 coins with a mode priced at 2000 need room for 7000, because both may be
    // in the balance before the unlock takes its price.
    std::optional<int> cost = CurrencyManager::CostForPurchase(*plan.unlock);
    // The unlock is paid for by adding its price first: that must fit beside the coins.
    if (!cost || !CurrencyManager::CanAddCurrency(plan.coins + *cost)) return "Unlock Unavailable";
  }
  return std::nullopt;
}

}  // namespace

PurchaseManager::PurchaseManager(bool testMode) : testMode_(testMode) {
  // Tied to the shared instance, so that a second manager neither replaces the grant callback here
  // nor clears it in its destructor.
  if (StorePurchaser* purchaser = StorePurchaser::Shared(); purchaser && IsShared()) {
    purchaser->SetGrant([](const InAppPurchase& entry) { return PurchaseCompleted(entry); });
  }
}

PurchaseManager::~PurchaseManager() {
  if (StorePurchaser* purchaser = StorePurchaser::Shared(); purchaser && IsShared()) {
    purchaser->SetGrant({});
  }
}

void PurchaseManager::ConnectRewardedVideo(RewardedVideo video) {
  if (PurchaseManager* manager = Shared()) manager->video_ = std::move(video);
}

const PurchaseManager::RewardedVideo* PurchaseManager::GetRewardedVideo() {
  PurchaseManager* manager = Shared();
  // Points into the manager, so it must not be kept beyond the manager's life.
  return manager != nullptr && manager->video_ ? &*manager->video_ : nullptr;
}

InAppPurchase* PurchaseManager::GetIAP(std::string_view id) {
  return StorePurchaser::GetIAP(id);
}

void PurchaseManager::PurchaseItem(std::string_view id, std::string_view source,
                                   std::string_view trigger, Handler handler) {
  PurchaseManager* manager = Shared();
  const InAppPurchase* entry = GetIAP(id);
  if (manager == nullptr || entry == nullptr) {
    // This and the other early answers run before PurchaseItem returns, so the caller has to be
    // ready for its handler before it makes the call.
    handler(false, "InvalidIdentifier");
    return;
  }
  Engine::Log::Info("PurchaseManager: {} from {} ({})", id, source, trigger);
  if (manager->testMode_) {
    std::optional<std::string> error = PurchaseCompleted(*entry);
    handler(!error, error);
    return;
  }
  if (!StorePurchaser::IsInitialized()) {
    handler(false, "StoreUnavailable");
    return;
  }
  StorePurchaser::BuyProductID(std::string(id), [handler = std::move(handler)](
                                                    std::optional<std::string> error,
                                                    const InAppPurchase* bought) {
    if (bought != nullptr && !error) {
      NotificationManager::PostNotification(Shared(), PurchaseCompletedNotification, bought->id);
      handler(true, std::nullopt);
    } else if (error) {
      handler(false, std::move(error));
    } else {
      // Neither a purchase nor an error: the page gets false without a text and can tell this from
      // a failure.
      handler(false, std::nullopt);
    }
  });
}

std::optional<std::string> PurchaseManager::PurchaseCompleted(const InAppPurchase& entry) {
  Plan plan;
  if (std::optional<std::string> refused = MakePlan(entry, plan)) {
    Engine::Log::Error("PurchaseManager: {} is not granted: {}", entry.id, *refused);
    return refused;
  }
  // The local flag limits the PlayFab call to the first granted purchase for as long as the flag
  // stays stored.
  if (!StorageManager::LocalFlag(kPaidUserFlag)) {
    StorageManager::SetLocalFlag(kPaidUserFlag, true);
    PlayFabManager::SetPaidUserFlag();
  }
  // In catalogue order, as the rewards stand.
  for (const PurchaseReward& reward : entry.rewards) {
    if (reward.type == "coins") {
      CurrencyManager::AddCurrency(reward.amount, false);
    } else if (reward.type == "jokers") {
      CurrencyManager::AddJokers(reward.amount, false);
    } else if (reward.type == "chips") {
      CurrencyManager::AddChips(reward.amount, false);
    } else if (reward.type == "special") {
      CurrencyManager::SpecialOfferPurchased();
    } else if (reward.type == "mode" && plan.unlock) {
      // Uses the unlock found by MakePlan rather than asking again, so the one whose price was
      // checked is the one granted, whatever the rewards before it changed.
      UnlockPurchase(*plan.unlock);
    }
  }
  PlayFabManager::PublishPendingEvents();
  CurrencyManager::RecordPurchase(entry);
  AnalyticsManager::LogPurchase({entry.id, entry.name, entry.Revenue(), "USD"});
  NotificationManager::PostNotification(Shared(), PurchaseCompletedNotification, entry.id);
  return std::nullopt;
}

bool PurchaseManager::UnlockPurchase(UnlockType type) {
  // Owned unlocks are not charged, nor paid for.
  if (CurrencyManager::IsPurchaseUnlocked(type)) return true;
  std::optional<int> cost = CurrencyManager::CostForPurchase(type);
  if (!cost || !CurrencyManager::CanAddCurrency(*cost)) return false;
  // The price goes in first so that the unlock below can be paid from the balance, leaving the
  // player's own coins as they were.
  CurrencyManager::AddCurrency(*cost, false);
  return CurrencyManager::UnlockPurchase(type, false);
}
