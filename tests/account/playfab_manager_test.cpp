/*
 * Checks how changes published through PlayFabManager's static calls collect in the playfab object
 * of StorageManager, and when they reach the session. A test publishes something, then reads the
 * stored entry and the counters of a session that does nothing but count. The last argument of the
 * publishing calls asks for sending at once; the counters show whether that request got through.
 * The stored object is reached through static calls, so the fixture's local data has to exist
 * before the first publication.
 */
#include "account/playfab_manager.h"

#include <gtest/gtest.h>

#include "core/local_data.h"

namespace Tallowen {
namespace {

class Session : public BackendSession {
 public:
  bool IsLoggedIn() const override { return loggedIn; }
  void UpdateInventory() override { ++inventory; }
  void UpdateStatistics() override { ++statistics; }
  void QueueInventoryUpdate() override { ++queued; }
  void LoginWithFacebook() override {}
  void LoginWithApple(const std::string&) override {}
  void LoginEmailAccount(const std::string&, const std::string&, bool) override {}
  void RegisterEmailAccount(const std::string&, const std::string&, const std::string&) override {}
  void Logout() override {}
  // Starts false, so a test plays a guest unless it sets this itself.
  bool loggedIn = false;
  int inventory = 0;
  int statistics = 0;
  int queued = 0;
};

class PendingChangesTest : public testing::Test {
 protected:
  const Value& Pending(std::string_view key) {
    // Lookup with at throws on a key that was never recorded, so a missing entry fails the test
    // instead of being added empty.
    return StorageManager::PlayfabObject()->at(std::string(key));
  }
  std::int64_t Statistic(std::string_view name) {
    // The entry must already hold a whole-number map, because the result of WholeNumbers() is
    // dereferenced directly.
    return Pending(PlayFabManager::kStatistics).WholeNumbers()->at(std::string(name));
  }

  // Declared first, so it is built before the session and the manager and destroyed after them.
  // The manager takes the session's address, which fixes the order of the other two.
  LocalData data_;
  Session session_;
  PlayFabManager manager_{&session_};
};

TEST_F(PendingChangesTest, AGuestsChangesWaitAndSurviveARestart) {
  PlayFabManager::PublishCurrencyUpdate("CO", 50, true);
  PlayFabManager::PublishCurrencyUpdate("CO", 50, false);
  PlayFabManager::PublishCurrencyUpdate("CO", -30, true);
  // Two of the three calls asked for sending at once, but nobody is signed in, so no call reaches
  // the session.
  EXPECT_EQ(session_.inventory, 0);
  data_.Restart();
  // 50 + 50 - 30 = 70, read back after the restart and so from what was stored.
  EXPECT_EQ(Pending(PlayFabManager::kCurrencies), Value(WholeNumberMap{{"CO", 70}}));
}

TEST_F(PendingChangesTest, AnUnlockIsRecordedOnceAndSentOnlyWhenSignedIn) {
  session_.loggedIn = true;
  PlayFabManager::PublishItemUnlock(UnlockType::ThreePlayers, true);
  PlayFabManager::PublishItemUnlock(UnlockType::ThreePlayers, true);
  PlayFabManager::PublishThemeUnlock("theme.tallowen", false);
  EXPECT_EQ(Pending(PlayFabManager::kUnlocks),
            Value(TextList{"ThreePlayers.Id", "theme.tallowen"}));
  // Three calls, one send: the repeated unlock adds neither a list entry nor a call, and the theme
  // passed false.
  EXPECT_EQ(session_.inventory, 1);
}

TEST_F(PendingChangesTest, CountsAddUpButABestHandKeepsTheHigher) {
  PlayFabManager::PublishStatisticsUpdate("Regular.HandsCount.Easy", 1, false);
  PlayFabManager::PublishStatisticsUpdate("Regular.HandsCount.Easy", 1, false);
  PlayFabManager::PublishStatisticsUpdate("Regular.BestHand.Easy", 50, false);
  PlayFabManager::PublishStatisticsUpdate("Regular.BestHand.Easy", 80, false);
  // Best hand rises from 50 to 80 and high score drops from 600 to 550, so the higher value has to
  // win in either order.
  PlayFabManager::PublishStatisticsUpdate("Regular.HighScore.Hard", 600, false);
  PlayFabManager::PublishStatisticsUpdate("Regular.HighScore.Hard", 550, false);
  EXPECT_EQ(Statistic("Regular.HandsCount.Easy"), 2);
  EXPECT_EQ(Statistic("Regular.BestHand.Easy"), 80);
  EXPECT_EQ(Statistic("Regular.HighScore.Hard"), 600);
}

TEST_F(PendingChangesTest, AResetZeroesTheStatisticsVersionAndTheWeekDropsItsWinnings) {
  StorageManager::PlayfabObject()->insert_or_assign("Statistics.Version", "12");
  PlayFabManager::PublishStatisticsReset("Regular.BestHand.Easy", 386, false);
  EXPECT_EQ(Pending(PlayFabManager::kStatisticsVersion), Value("0"));
  EXPECT_EQ(Pending(PlayFabManager::kReset), Value(WholeNumberMap{{"Regular.BestHand.Easy", 386}}));
  PlayFabManager::PublishStatisticsUpdate("Tournament.Weekly", 1200, false);
  PlayFabManager::ResetWeeklyStatistics();
  // The entry stays with a zero in place of 1200; had it been removed, the lookup would throw.
  EXPECT_EQ(Statistic("Tournament.Weekly"), 0);
}

TEST_F(PendingChangesTest, LegacyExperienceIsFoldedIn) {
  PlayFabManager::FixPendingExperience();
  // With nothing pending, the fix must not create an empty entry.
  EXPECT_FALSE(StorageManager::PlayfabObject()->contains("Statistics"));
  StorageManager::PlayfabObject()->insert_or_assign(
      "Statistics", WholeNumberMap{{"StatisticType.Experience", 40}, {"Experience", 10}});
  PlayFabManager::FixPendingExperience();
  // 40 + 10 = 50 under the one remaining key; comparing the whole map also proves that the old key
  // is gone.
  EXPECT_EQ(Pending(PlayFabManager::kStatistics), Value(WholeNumberMap{{"Experience", 50}}));
}

TEST_F(PendingChangesTest, AnEntryOfAnotherKindIsReplaced) {
  StorageManager::PlayfabObject()->insert_or_assign("Currencies", "damaged");
  PlayFabManager::PublishCurrencyUpdate("JK", -1, false);
  // The text cannot be added to, so the sum starts from nothing; a pending change may be negative.
  EXPECT_EQ(Pending(PlayFabManager::kCurrencies), Value(WholeNumberMap{{"JK", -1}}));
  PlayFabManager::ClearCurrencyCache();
  EXPECT_FALSE(StorageManager::PlayfabObject()->contains("Currencies"));
}

TEST_F(PendingChangesTest, PendingEventsGoOutThroughTheSession) {
  PlayFabManager::PublishPendingEvents();
  // Both calls are passed on although loggedIn is false here.
  EXPECT_EQ(session_.queued, 1);
  EXPECT_EQ(session_.statistics, 1);
  EXPECT_EQ(PlayFabManager::CreateStatisticName(GameMode::DealerGambit, Difficulty::Hard,
                                                StatisticType::HandsWon),
            "DealerGambit.HandsWon.Hard");
}

}  // namespace
}  // namespace Tallowen
