/*
 * Checks the timers of special offers and of the daily bonus by moving the clock of app_ instead
 * of waiting. An offer's life follows an order the tests repeat: a first call to
 * ShouldDisplaySpecialOffer, a wait of 48 hours, a second call that says yes, then
 * StartSpecialOfferCountDown, which opens a window of another 48 hours. CurrencyManager keeps its
 * progress in local storage, and some tests preset those keys to reach a later stage. One test
 * reads the analytics file back to see what was logged along the way.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "account/player_manager.h"
#include "analytics/analytics_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "economy/test_application.h"

namespace Tallowen {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// A player of category Initial: more than one game played and jokers unlocked.
class OfferTest : public testing::Test {
 protected:
  // app_ is a member, so it is built before this body runs and the static managers are called with
  // the application in place.
  OfferTest() {
    CurrencyManager::SetCurrencyUnlocked(true);
    CurrencyManager::SetJokerUnlocked(true);
    StatisticsAccessLayer::RecordGameStatistics(GameMode::Regular, Difficulty::Easy, true, 1);
    StatisticsAccessLayer::RecordGameStatistics(GameMode::Regular, Difficulty::Easy, true, 1);
  }
  // Dereferences the stored value unchecked, so call it only once an offer has been chosen.
  std::string Offered() {
    return *StorageManager::LocalValue("CurrencyManager.CurrentOffer")->Text();
  }

  TestApplication app_;
};

TEST_F(OfferTest, TheFirstOfferComesTwoDaysAfterTheFirstVisit) {
  // Which offer is chosen depends on the category, so nothing below would mean much if the setup
  // missed it.
  ASSERT_EQ(PlayerManager::GetPlayerCategory(), PlayerManager::Category::Initial);
  EXPECT_FALSE(CurrencyManager::ShouldDisplaySpecialOffer());
  app_.Advance(hours(47));
  EXPECT_FALSE(CurrencyManager::ShouldDisplaySpecialOffer());
  // 47 + 1 = 48 hours: the offer is due at exactly two days, not just after.
  app_.Advance(hours(1));
  EXPECT_TRUE(CurrencyManager::ShouldDisplaySpecialOffer());
  EXPECT_EQ(Offered(), "iap.special.initial");
}

TEST_F(OfferTest, ARunningOfferCountsDownAndEndsTwoDaysLater) {
  // The answer is ignored; the call stands for the first visit, from which the two days run.
  CurrencyManager::ShouldDisplaySpecialOffer();
  app_.Advance(hours(48));
  ASSERT_TRUE(CurrencyManager::ShouldDisplaySpecialOffer());
  CurrencyManager::StartSpecialOfferCountDown();
  EXPECT_EQ(CurrencyManager::GetSpecialOfferUnlock(), UnlockType::Expert);
  // 48 hours less one second reads 47:59:59. The hours are not wrapped into days.
  app_.Advance(seconds(1));
  EXPECT_EQ(CurrencyManager::TimeLeftForSpecialOffer(), "47:59:59");
  EXPECT_TRUE(CurrencyManager::IsSpecialOfferAvailable());
  ASSERT_NE(CurrencyManager::GetCurrentSpecialOffer(), nullptr);
  // Now 48 hours and one second after the start. The time left stops at zero instead of going
  // negative.
  app_.Advance(hours(48));
  EXPECT_FALSE(CurrencyManager::IsSpecialOfferAvailable());
  EXPECT_EQ(CurrencyManager::TimeLeftForSpecialOffer(), "00:00:00");
  // The next one waits a week.
  app_.Advance(hours(24 * 7 - 1));
  // The clock stands 215 hours and a second past the offer's start, and it is still too early: the
  // week is not counted from the start.
  EXPECT_FALSE(CurrencyManager::ShouldDisplaySpecialOffer());
  app_.Advance(hours(1));
  EXPECT_TRUE(CurrencyManager::ShouldDisplaySpecialOffer());
  CurrencyManager::StartSpecialOfferCountDown();
  // The second offer moves on to another unlock, and the count has risen with each start.
  EXPECT_EQ(CurrencyManager::GetSpecialOfferUnlock(), UnlockType::ThreePlayers);
  EXPECT_EQ(CurrencyManager::GetSpecialOfferCount(), 2);
}

TEST_F(OfferTest, InitialPlayersGetTheSmallOfferEveryThirdTime) {
  std::vector<std::string> offers;
  for (int count = 0; count < 6; ++count) {
    // Each turn presets how many offers have gone before and clears the start time, so the two-day
    // wait begins afresh.
    StorageManager::SetLocalValue("CurrencyManager.SpecialOfferCount", std::to_string(count));
    StorageManager::SetLocalValue("CurrencyManager.SpecialOfferStart", std::nullopt);
    CurrencyManager::ShouldDisplaySpecialOffer();
    app_.Advance(hours(48));
    CurrencyManager::ShouldDisplaySpecialOffer();
    offers.push_back(Offered());
  }
  // The small offer comes at counts 2 and 5, the third place in each group of three.
  EXPECT_EQ(offers, (std::vector<std::string>{"iap.special.initial", "iap.special.initial",
                                              "iap.special.small", "iap.special.initial",
                                              "iap.special.initial", "iap.special.small"}));
}

TEST_F(OfferTest, BuyingThreePlayersDuringTheInitialOfferEndsIt) {
  CurrencyManager::ShouldDisplaySpecialOffer();
  app_.Advance(hours(48));
  ASSERT_TRUE(CurrencyManager::ShouldDisplaySpecialOffer());
  CurrencyManager::StartSpecialOfferCountDown();
  // The balance must cover both unlocks, as each is paid for in coins.
  CurrencyManager::SetCurrency(10000);
  // Buying Expert leaves the offer running, even though it is the unlock the first offer carries;
  // buying ThreePlayers is what ends it.
  CurrencyManager::UnlockPurchase(UnlockType::Expert, false);
  EXPECT_TRUE(CurrencyManager::IsSpecialOfferAvailable());
  CurrencyManager::UnlockPurchase(UnlockType::ThreePlayers, false);
  EXPECT_FALSE(CurrencyManager::IsSpecialOfferAvailable());
}

// An offer's showing, purchase and end are each logged with the offer's kind; an unlock bought
// with coins is logged with what it cost.
TEST_F(OfferTest, AnOffersLifeAndCoinsSpentAreLogged) {
  AnalyticsManager::InitializeAnalytics();  // the first launch only records itself
  AnalyticsManager::InitializeAnalytics();
  CurrencyManager::ShouldDisplaySpecialOffer();
  app_.Advance(hours(48));
  ASSERT_TRUE(CurrencyManager::ShouldDisplaySpecialOffer());
  CurrencyManager::StartSpecialOfferCountDown();
  // Bought with 47 hours 35 minutes left: the minutes part is sent.
  app_.Advance(minutes(25));
  CurrencyManager::SpecialOfferPurchased();
  // An hour more than the week between offers, so the next one is due.
  app_.Advance(hours(24 * 7 + 1));
  // A count of 2 selects the small offer, which is why the second pair of events says "Small".
  StorageManager::SetLocalValue("CurrencyManager.SpecialOfferCount", "2");
  ASSERT_TRUE(CurrencyManager::ShouldDisplaySpecialOffer());
  CurrencyManager::StartSpecialOfferCountDown();
  app_.Advance(hours(48));
  EXPECT_FALSE(CurrencyManager::IsSpecialOfferAvailable());
  CurrencyManager::SetCurrency(10000);
  // Taken from the price table so that the expected log line follows a change of price.
  const int cost = *CurrencyManager::CostForPurchase(UnlockType::Expert);
  ASSERT_TRUE(CurrencyManager::UnlockPurchase(UnlockType::Expert, false));

  std::vector<std::string> logged;
  std::ifstream file(app_.Folder() / "analytics.jsonl");
  for (std::string line; std::getline(file, line);) {
    // The file holds other events too. Only these two kinds are kept, in the order they were
    // written.
    if (line.find("Special_Offer") != std::string::npos ||
        line.find("Spent_Credits") != std::string::npos) {
      logged.push_back(line);
    }
  }
  // Whole lines are compared, so the order of the JSON fields and their spacing count as well.
  EXPECT_EQ(
      logged,
      (std::vector<std::string>{
          R"({"event":"Special_Offer_Presented","parameters":{"offer":"Initial"}})",
          R"({"event":"Special_Offer_Purchased","parameters":{"offer":"Initial","minutesLeft":35}})",
          R"({"event":"Special_Offer_Presented","parameters":{"offer":"Small"}})",
          R"({"event":"Special_Offer_Expired","parameters":{"offer":"Small"}})",
          R"({"event":"Spent_Credits","parameters":{"sku":"Expert","spent":)" +
              std::to_string(cost) + "}}"}));
}

TEST_F(OfferTest, TheFreeSpinIsDueTwentyTwoHoursAfterItWasUsed) {
  // With nothing used yet the bonus is due at once and its countdown reads zero.
  EXPECT_TRUE(CurrencyManager::ShouldDisplayDailyBonus());
  EXPECT_EQ(CurrencyManager::TimeLeftForDailyBonus(), "00:00:00");
  CurrencyManager::SetChipsCurrencyUnlocked(true);
  // Unlocking chips and marking the slot introduction as seen must not take the due bonus away.
  StorageManager::SetLocalFlag("MainMenu.DisplayedSlotFTUE", true);
  EXPECT_TRUE(CurrencyManager::ShouldDisplayDailyBonus());
  CurrencyManager::StartDailyBonusCountDown();
  app_.Advance(seconds(1));
  // 22 hours less one second.
  EXPECT_EQ(CurrencyManager::TimeLeftForDailyBonus(), "21:59:59");
  EXPECT_FALSE(CurrencyManager::ShouldDisplayDailyBonus());
  app_.Advance(hours(22));
  EXPECT_TRUE(CurrencyManager::ShouldDisplayDailyBonus());
}

}  // namespace
}  // namespace Tallowen
