#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/facebook_session.h"
#include "core/shared_instance.h"
#include "core/stored_date.h"
#include "economy/in_app_purchase.h"
#include "rules/game_enums.h"

// The balances of coins, chips and jokers with the flags that show them, the unlocks of modes,
// of the Expert difficulty and of table themes, the online stakes, the merges with the backend's
// balances and items, and the special-offer and daily-bonus timers. Every add, spend and unlock
// is also recorded as a pending backend change; a balance set outright records nothing. Owned by
// the application; the static operations reach it.
class CurrencyManager : public Tallowen::SharedInstance<CurrencyManager> {
 public:
  static constexpr std::string_view BalanceUpdatedNotification = "cmBalanceUpdated";
  static constexpr std::string_view PowerupBalanceUpdatedNotification = "cmPowerupBalanceUpdated";
  static constexpr std::string_view CurrencyUnlockedNotification = "cmCurrencyUnlocked";
  static constexpr std::string_view GameModeUnlockedNotification = "cmGameModeUnlocked";
  static constexpr std::string_view SpecialOfferStartedNotification = "cmSpecialOfferStarted";
  static constexpr std::string_view kPurchasesResourcePath = "Data/Purchases";
  // No balance goes past this, as the backend keeps them as 32-bit numbers, nor below 0.
  static constexpr std::int64_t kMaxBalance = std::numeric_limits<std::int32_t>::max();
  // The local flag set once the first balance merge with the server has run on this device.
  static constexpr std::string_view kCurrenciesSynchronizedFlag =
      "CurrencyManager.CurrenciesSynchronized";

  // A row of "Data/Purchases": the price in coins of the unlock whose value is the row's index.
  struct PurchaseDefinition {
    std::string type;
    int cost = 0;
  };
  // The cost of a row that could not be read: its item is not offered.
  static constexpr int kNotOffered = -1;
  static std::optional<std::vector<PurchaseDefinition>> ParsePurchases(std::string_view text);

  CurrencyManager(std::optional<std::vector<PurchaseDefinition>> prices, Tallowen::UtcClock clock,
                  Tallowen::FacebookSession* facebook = nullptr);

  static std::int64_t CurrentBalance();
  static std::int64_t CurrentChipsBalance();
  static std::int64_t CurrentJokerBalance();
  static bool IsCurrencyUnlocked();
  static void SetCurrencyUnlocked(bool unlocked);
  static bool IsChipsCurrencyUnlocked();
  static void SetChipsCurrencyUnlocked(bool unlocked);
  // False whenever coins are locked.
  static bool IsJokerUnlocked();
  static void SetJokerUnlocked(bool unlocked);
  static bool ShouldPresentJokerTutorial();
  static bool HasSufficientFunds(std::int64_t amount);
  static bool HasSufficientChips(std::int64_t amount);

  static std::int64_t SetCurrency(std::int64_t amount);
  static std::int64_t SetChips(std::int64_t amount);
  static std::int64_t SetJokerBalance(std::int64_t amount);
  // Whether adding the amount keeps the balance between 0 and kMaxBalance.
  static bool CanAddCurrency(std::int64_t amount);
  static bool CanAddChips(std::int64_t amount);
  static bool CanAddJokers(std::int64_t amount);
  // Each changes nothing, and records nothing, when the new balance would leave that range.
  static std::int64_t AddCurrency(std::int64_t amount, bool publishNow);
  static std::int64_t AddChips(std::int64_t amount, bool publishNow);
  static std::int64_t AddJokers(std::int64_t amount, bool publishNow);
  // Each spends only what the balance covers; the balance is returned either way.
  static std::int64_t SpendCurrency(std::int64_t amount, bool publishNow);
  static std::int64_t SpendChips(std::int64_t amount, bool publishNow);
  static std::int64_t SpendJokers(std::int64_t amount);

  static int ChipsBetForLevel(int level);
  static int ChipsWinningsForLevel(int level);
  static int CoinQuantityForIAP(std::string_view id);
  static int ChipsQuantityForIAP(std::string_view id);

  static bool IsPurchaseUnlocked(Tallowen::UnlockType type);
  // The price in coins; nothing without a price table or a row for the unlock.
  static std::optional<int> CostForPurchase(Tallowen::UnlockType type);
  // Buys a mode or Expert with coins. One already owned succeeds and costs nothing.
  static bool UnlockPurchase(Tallowen::UnlockType type, bool publishNow);
  static bool IsThemeUnlocked(std::string_view themeId);
  // Buys a theme with coins or chips. One already owned succeeds and costs nothing.
  static bool UnlockTheme(std::string_view themeId, bool publishNow);

  static void CurrencySynchronized(std::map<std::string, std::int32_t, std::less<>>& currencies);
  static void UnlocksSynchronized(const std::vector<std::string>& onlineItems);
  static int GetGamePlayedCount(Tallowen::GameMode mode);

  // The special offer and the daily bonus.
  static bool ShouldDisplaySpecialOffer();
  static void StartSpecialOfferCountDown();
  static bool IsSpecialOfferAvailable();
  static const Tallowen::InAppPurchase* GetCurrentSpecialOffer();
  static Tallowen::UnlockType GetSpecialOfferUnlock();
  static int GetSpecialOfferCount();
  static void SpecialOfferPurchased();
  static void ScheduleNextOffer();
  static std::string TimeLeftForSpecialOffer();
  static bool ShouldDisplayDailyBonus();
  static void StartDailyBonusCountDown();
  static std::string TimeLeftForDailyBonus();
  static void RecordPurchase(const Tallowen::InAppPurchase& entry);

 private:
  static bool Fits(std::int64_t balance, std::int64_t amount);
  static std::int64_t Balance(std::string_view key);
  static void WriteBalance(std::string_view key, std::int64_t amount);
  static std::int64_t Add(std::string_view key, std::string_view code, std::int64_t amount,
                          bool publishNow);
  std::int64_t Now() const;
  static void SetUnlocked(std::string_view name);

  std::optional<std::vector<PurchaseDefinition>> prices_;
  Tallowen::UtcClock clock_;
  Tallowen::FacebookSession* facebook_;
};

// Device reminders: this system schedules none.
class LocalNotificationManager {
 public:
  static void InitializeNotifications() {}
  static void ClearNotifications() {}
  static void SetupNotification(std::int64_t, std::string_view, std::string_view) {}
};
