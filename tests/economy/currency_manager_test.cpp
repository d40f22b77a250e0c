/*
 * Checks the coin (CO), chip (CH) and joker (JK) balances, the unlocks bought with them and the
 * merge with the server. An accepted change moves the local balance and adds its signed difference
 * to a pending map in the PlayFab cache, while new unlocks queue up there as texts; the tests look
 * at both sides. Setting a balance outright adds nothing to the pending map, so the tests use it
 * to prepare a starting state.
 */
#include "economy/currency_manager.h"

#include <gtest/gtest.h>

#include "account/playfab_manager.h"
#include "core/notification_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/test_application.h"
#include "economy/theme_manager.h"

namespace Tallowen {
namespace {

class CurrencyTest : public testing::Test {
 protected:
  // Returns the change waiting to be sent for one currency code. A missing map and a missing entry
  // both give nullopt, so a test can tell a change that was never recorded from a recorded 0.
  // Whatever is stored under kCurrencies must be a whole-number map, since the result of
  // WholeNumbers is used unchecked.
  std::optional<std::int64_t> Pending(std::string_view code) {
    auto* cache = StorageManager::PlayfabObject();
    auto found = cache->find(PlayFabManager::kCurrencies);
    if (found == cache->end()) return std::nullopt;
    auto entry = found->second.WholeNumbers()->find(std::string(code));
    if (entry == found->second.WholeNumbers()->end()) return std::nullopt;
    return entry->second;
  }

  TestApplication app_;
};

TEST_F(CurrencyTest, AbsentBalancesAreWrittenAsZeroAndJokersNeedCoins) {
  // Absence has to be checked first, because the read on the next line is what stores the 0.
  EXPECT_FALSE(StorageManager::LocalValue("chipsBalance"));
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), 0);
  EXPECT_EQ(StorageManager::LocalValue("chipsBalance"), Value(0));
  EXPECT_FALSE(CurrencyManager::IsJokerUnlocked());
  // Unlike the chips read, asking whether jokers are unlocked stores nothing.
  EXPECT_FALSE(StorageManager::LocalValue("jokerUnlocked"));
}

TEST_F(CurrencyTest, SpendingNeedsCoverForEveryBalance) {
  CurrencyManager::SetCurrency(49);
  // 49 does not cover 50, so the balance comes back unchanged and no change becomes pending.
  EXPECT_EQ(CurrencyManager::SpendCurrency(50, false), 49);
  EXPECT_FALSE(Pending("CO"));
  EXPECT_EQ(CurrencyManager::SpendJokers(1), 0);
  CurrencyManager::SetJokerBalance(1);
  EXPECT_EQ(CurrencyManager::SpendJokers(2), 1);
  EXPECT_EQ(CurrencyManager::CurrentJokerBalance(), 1);
  EXPECT_FALSE(Pending("JK"));
  EXPECT_EQ(CurrencyManager::SpendJokers(1), 0);
  // Pending amounts are signed sums: the one spent joker gives -1, and the chips below give 300 -
  // 200 = 100. The refused attempt to spend 2 jokers left no trace.
  EXPECT_EQ(Pending("JK"), -1);
  CurrencyManager::AddChips(300, false);
  EXPECT_EQ(CurrencyManager::SpendChips(200, false), 100);
  EXPECT_EQ(Pending("CH"), 100);
}

TEST_F(CurrencyTest, StakesAndWinningsByBetLevel) {
  EXPECT_EQ(CurrencyManager::ChipsBetForLevel(0), 200);
  EXPECT_EQ(CurrencyManager::ChipsBetForLevel(7), 5000);
  EXPECT_EQ(CurrencyManager::ChipsWinningsForLevel(3), 4750);
  // A level below 0 wins nothing.
  EXPECT_EQ(CurrencyManager::ChipsWinningsForLevel(-1), 0);
}

TEST_F(CurrencyTest, AnUnlockCostsItsPriceOnceAndAnOwnedOneIsFree) {
  int cost = *CurrencyManager::CostForPurchase(UnlockType::Partnership);
  // One coin short is refused. With cost + 10 the purchase leaves 10, and repeating it succeeds
  // without a charge, so the pending amount ends at -cost and not at twice that.
  CurrencyManager::SetCurrency(cost - 1);
  EXPECT_FALSE(CurrencyManager::UnlockPurchase(UnlockType::Partnership, false));
  CurrencyManager::SetCurrency(cost + 10);
  EXPECT_TRUE(CurrencyManager::UnlockPurchase(UnlockType::Partnership, false));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 10);
  EXPECT_TRUE(CurrencyManager::IsPurchaseUnlocked(UnlockType::Partnership));
  EXPECT_TRUE(CurrencyManager::UnlockPurchase(UnlockType::Partnership, false));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 10);
  EXPECT_EQ(Pending("CO"), -cost);
  app_.Restart();
  EXPECT_TRUE(CurrencyManager::IsPurchaseUnlocked(UnlockType::Partnership));
}

TEST_F(CurrencyTest, AnOwnedThemeIsFreeAndALegacyNameCounts) {
  CurrencyManager::SetCurrency(5);
  EXPECT_TRUE(CurrencyManager::UnlockTheme("Tallowen", false));
  EXPECT_TRUE(CurrencyManager::UnlockTheme("Tallowen", false));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 5);
  EXPECT_FALSE(CurrencyManager::UnlockTheme("NoSuchTheme", false));
  // Only the older key is left in the map, so the check that follows passes only if TallowenTheme
  // is accepted for Tallowen.
  StorageManager::UnlocksObject()->clear();
  StorageManager::UnlocksObject()->insert_or_assign("TallowenTheme", true);
  EXPECT_TRUE(CurrencyManager::IsThemeUnlocked("Tallowen"));
  // The server's list is empty, so the merge queues the locally owned theme, under its backend id
  // and not the name stored on the device.
  CurrencyManager::UnlocksSynchronized({});
  const auto& pending = *StorageManager::PlayfabObject()->at("Unlocks").Texts();
  EXPECT_NE(std::find(pending.begin(), pending.end(), "theme.tallowen"), pending.end());
}

// Priced themes of the packaged table: Winter costs coins, the deep sea chips.
TEST_F(CurrencyTest, AThemeIsBoughtOnceWithItsOwnCurrencyAndNeverBelowZero) {
  const int winter = ThemeManager::GetConfigurationForTheme("WinterTheme")->cost;
  const int ocean = ThemeManager::GetConfigurationForTheme("OceanTheme")->cost;
  CurrencyManager::SetCurrency(winter - 1);
  CurrencyManager::SetChips(ocean + 5);
  // Winter is priced in coins, so one coin too few is refused even with chips in hand.
  EXPECT_FALSE(CurrencyManager::UnlockTheme("WinterTheme", false));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), winter - 1);
  EXPECT_FALSE(CurrencyManager::IsThemeUnlocked("WinterTheme"));
  CurrencyManager::SetCurrency(winter);
  EXPECT_TRUE(CurrencyManager::UnlockTheme("WinterTheme", false));
  EXPECT_TRUE(CurrencyManager::UnlockTheme("WinterTheme", false));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 0);
  EXPECT_EQ(Pending("CO"), -winter);
  EXPECT_TRUE(CurrencyManager::UnlockTheme("OceanTheme", false));
  // The chips were set to the price plus 5, so 5 remain. The coin balance staying at 0 shows that
  // this theme took chips alone.
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), 5);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 0);
  const auto& pending = *StorageManager::PlayfabObject()->at("Unlocks").Texts();
  EXPECT_NE(std::find(pending.begin(), pending.end(), "theme.winter"), pending.end());
  app_.Restart();
  EXPECT_TRUE(CurrencyManager::IsThemeUnlocked("WinterTheme"));
  EXPECT_TRUE(CurrencyManager::IsThemeUnlocked("OceanTheme"));
  // A theme that the account owns on the server comes to this device with the merge.
  EXPECT_FALSE(CurrencyManager::IsThemeUnlocked("NightSkyTheme"));
  CurrencyManager::UnlocksSynchronized({"theme.nightsky"});
  EXPECT_TRUE(CurrencyManager::IsThemeUnlocked("NightSkyTheme"));
}

TEST_F(CurrencyTest, TheFirstMergeKeepsTheHigherAndLaterOnesTakeTheServers) {
  CurrencyManager::SetCurrency(900);
  std::map<std::string, std::int32_t, std::less<>> server{{"CO", 400}};
  // In the first merge the device's 900 beats the server's 400. The balance stays, and the
  // difference of 500 becomes pending so that the server can catch up.
  CurrencyManager::CurrencySynchronized(server);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 900);
  EXPECT_EQ(Pending("CO"), 500);
  EXPECT_TRUE(CurrencyManager::IsCurrencyUnlocked());
  std::map<std::string, std::int32_t, std::less<>> later{{"CO", 400}, {"CH", 0}, {"JK", 0}};
  CurrencyManager::SetChips(70);
  CurrencyManager::SetJokerBalance(3);
  // Now the server's 400 replaces the 900, while the pending 500 is neither dropped nor raised.
  // Chips keep their 70 against the server's 0 and stay locked, and jokers follow the server from
  // 3 down to 0.
  CurrencyManager::CurrencySynchronized(later);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 400);
  EXPECT_EQ(Pending("CO"), 500);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), 70);
  EXPECT_FALSE(CurrencyManager::IsChipsCurrencyUnlocked());
  EXPECT_EQ(CurrencyManager::CurrentJokerBalance(), 0);
}

TEST_F(CurrencyTest, PlayedModesAreUnlockedByTheMerge) {
  // An Expert game in the Regular mode does not unlock Expert at the merge. The Speed game
  // recorded below unlocks both Speed and Expert.
  StatisticsAccessLayer::RecordGameStatistics(GameMode::Regular, Difficulty::Expert, true, 10);
  CurrencyManager::UnlocksSynchronized({});
  EXPECT_FALSE(CurrencyManager::IsPurchaseUnlocked(UnlockType::Expert));
  StatisticsAccessLayer::RecordGameStatistics(GameMode::Speed, Difficulty::Expert, true, 10);
  // Persian is unlocked by its id in the server's list; no game of that kind was recorded.
  CurrencyManager::UnlocksSynchronized({"Persian.Id"});
  EXPECT_TRUE(CurrencyManager::IsPurchaseUnlocked(UnlockType::Expert));
  EXPECT_TRUE(CurrencyManager::IsPurchaseUnlocked(UnlockType::Speed));
  EXPECT_TRUE(CurrencyManager::IsPurchaseUnlocked(UnlockType::Persian));
}

}  // namespace
}  // namespace Tallowen

namespace Tallowen {
namespace {

// No change takes a balance below 0 or past what the backend can hold; one that would changes
// nothing and records nothing.
TEST(CurrencyBoundsTest, BalancesStayBetweenZeroAndTheirLimit) {
  TestApplication app;
  struct Case {
    std::int64_t start;
    std::int64_t add;
    std::int64_t after;
  };
  constexpr std::int64_t kMax = CurrencyManager::kMaxBalance;
  // The rows test both sides of each limit: 100 - 100 gives 0 but 100 - 101 is refused and leaves
  // 100, and kMax - 1 takes 1 more but not 2. In the last row 5 plus the largest 64-bit value
  // would overflow, so the range has to be checked without forming that sum.
  for (const Case& each :
       {Case{0, 100, 100}, Case{100, -100, 0}, Case{100, -101, 100}, Case{kMax - 1, 1, kMax},
        Case{kMax - 1, 2, kMax - 1}, Case{5, std::numeric_limits<std::int64_t>::min(), 5},
        Case{5, std::numeric_limits<std::int64_t>::max(), 5}}) {
    // The additions of the previous row moved all three balances, so each row sets them again.
    CurrencyManager::SetCurrency(each.start);
    CurrencyManager::SetChips(each.start);
    CurrencyManager::SetJokerBalance(each.start);
    EXPECT_EQ(CurrencyManager::AddCurrency(each.add, false), each.after) << each.start << each.add;
    EXPECT_EQ(CurrencyManager::AddChips(each.add, false), each.after);
    EXPECT_EQ(CurrencyManager::AddJokers(each.add, false), each.after);
  }
  // Spending a negative amount pays nothing out; a balance set outright is held to the range.
  CurrencyManager::SetCurrency(10);
  EXPECT_EQ(CurrencyManager::SpendCurrency(-50, false), 10);
  // The chips still hold what the last row left, so the result is compared with the current
  // balance and not with a fixed number.
  EXPECT_EQ(CurrencyManager::SpendChips(-50, false), CurrencyManager::CurrentChipsBalance());
  // Setting clamps where adding refuses: -7 becomes 0, and kMax + 5 becomes kMax.
  EXPECT_EQ(CurrencyManager::SetCurrency(-7), 0);
  EXPECT_EQ(CurrencyManager::SetChips(kMax + 5), kMax);
}

}  // namespace
}  // namespace Tallowen
