/*
 * Tests the statistics layer between real local storage and a fake for the calls it makes outward.
 * Recording changes the map held by StorageManager and reports to the uplinks, so tests compare
 * both the stored values and the recorded calls. Synchronizing runs the other way, merging values
 * from the back end into the local map. The clock is a function reading a fixture member, which
 * lets a test move time by assigning to it.
 */
#include "core/statistics_access_layer.h"

#include <gtest/gtest.h>

#include <ctime>

#include "core/local_data.h"

namespace Tallowen {
namespace {

// Records the calls upward; the level follows a 100-experience step per level.
class FakeUplinks : public StatisticsUplinks {
 public:
  // Derived from the stored experience at the moment of the call, so the level moves as soon as
  // experience is written: 250 gives 1 + 2 = 3. The layer therefore sees a rise only if it asks
  // both before and after writing.
  int CurrentLevel() const override { return 1 + StatisticsAccessLayer::GetExperience() / 100; }
  int CoinsForLevel(int level) const override { return level * 10; }
  bool IsFacebookAccount() const override { return facebook; }
  std::optional<std::string> FacebookUserId() const override { return user; }
  // An exclamation mark records that the update was to be sent at once, so "Experience=10!"
  // differs from a pending "Experience=10".
  void PublishStatisticsUpdate(std::string_view name, int value, bool now) override {
    updates.push_back(std::string(name) + "=" + std::to_string(value) + (now ? "!" : ""));
  }
  // The last argument is not recorded, so the tests say nothing about when a reset is sent.
  void PublishStatisticsReset(std::string_view name, int value, bool) override {
    resets.push_back(std::string(name) + "=" + std::to_string(value));
  }
  void FixPendingExperience() override { ++fixes; }
  void ResetWeeklyStatistics() override { ++weeklyResets; }
  void LogLevelAchieved(int level) override { levels.push_back(level); }
  void PayLevelCoins(int amount) override { coins.push_back(amount); }

  bool facebook = false;
  std::optional<std::string> user;
  std::vector<std::string> updates;
  std::vector<std::string> resets;
  std::vector<int> levels;
  std::vector<int> coins;
  int fixes = 0;
  int weeklyResets = 0;
};

// Takes ordinary year and month numbers and converts them to the offsets std::tm wants. The -1
// leaves it to mktime to decide whether daylight saving applies; a fixed 0 could shift a summer
// time by an hour.
std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

class StatisticsTest : public testing::Test {
 protected:
  // The order of these members matters. The layer is declared last because it is given the uplinks
  // and a function reading now_, and it works on the storage that data_ starts; it is also
  // destroyed first.
  LocalData data_;
  FakeUplinks uplinks_;
  std::chrono::system_clock::time_point now_ = LocalTime(2026, 12, 30, 15);  // a Wednesday
  StatisticsAccessLayer layer_{uplinks_, [this] { return now_; }};
};

// Local names leave out the Regular mode and the Expert difficulty, and Experience has neither
// part. Back end names drop "StatisticType." but do write out the mode, again except for
// Experience.
TEST_F(StatisticsTest, NamesFollowModeTypeAndDifficulty) {
  EXPECT_EQ(StatisticsAccessLayer::GetStatisticName(GameMode::Regular, StatisticType::GameCount,
                                                    Difficulty::Easy),
            "StatisticType.GameCount.Easy");
  EXPECT_EQ(StatisticsAccessLayer::GetStatisticName(GameMode::Persian, StatisticType::HighScore,
                                                    Difficulty::Expert),
            "Persian.StatisticType.HighScore");
  EXPECT_EQ(StatisticsAccessLayer::GetStatisticName(GameMode::Speed, StatisticType::Experience,
                                                    Difficulty::Hard),
            "StatisticType.Experience");
  EXPECT_EQ(StatisticsAccessLayer::GetOnlineStatisticName(GameMode::Speed, StatisticType::Victory),
            "Speed.Victory.Online");
  EXPECT_EQ(StatisticsAccessLayer::BackendStatisticName(GameMode::DealerGambit, Difficulty::Hard,
                                                        StatisticType::HandsWon),
            "DealerGambit.HandsWon.Hard");
  EXPECT_EQ(StatisticsAccessLayer::BackendStatisticName(GameMode::Persian, Difficulty::Expert,
                                                        StatisticType::Experience),
            "Experience");
}

TEST_F(StatisticsTest, AHandIsCountedLocallyAndPending) {
  EXPECT_EQ(StatisticsAccessLayer::GetStatistic(GameMode::Regular, StatisticType::HandsCount,
                                                Difficulty::Easy),
            0);
  StatisticsAccessLayer::RecordHandStatistics(GameMode::Regular, Difficulty::Easy, true, 120);
  // Local counts are stored as text, hence Value("1") and not a number.
  EXPECT_EQ(StorageManager::StatisticsObject()->at("StatisticType.HandsCount.Easy"), Value("1"));
  EXPECT_EQ(StorageManager::StatisticsObject()->at("StatisticType.HandsWon.Easy"), Value("1"));
  EXPECT_EQ(StorageManager::StatisticsObject()->at("StatisticType.BestHand.Easy"), Value("120"));
  EXPECT_EQ(uplinks_.updates,
            (std::vector<std::string>{"Regular.HandsCount.Easy=1", "Regular.HandsWon.Easy=1",
                                      "Regular.BestHand.Easy=120"}));
  // A lost game in another mode. Its Expert statistic is found both by mode, type and difficulty
  // and by the name without a suffix.
  StatisticsAccessLayer::RecordGameStatistics(GameMode::ThreePlayers, Difficulty::Expert, false,
                                              40);
  EXPECT_EQ(StatisticsAccessLayer::GetStatistic(GameMode::ThreePlayers, StatisticType::Loss,
                                                Difficulty::Expert),
            1);
  EXPECT_EQ(StatisticsAccessLayer::GetStatistic("ThreePlayers.StatisticType.Loss"), 1);
  // The storage manager is replaced while the layer lives on, so the read below has to reach the
  // new manager's data.
  data_.Restart();
  EXPECT_EQ(StatisticsAccessLayer::GetStatistic(GameMode::Regular, StatisticType::BestHand,
                                                Difficulty::Easy),
            120);
}

TEST_F(StatisticsTest, ValuesAboveTheCapsAreResetAtStart) {
  // A reference into the live map: the edits below plant values directly, without any uplink call.
  auto& statistics = *StorageManager::StatisticsObject();
  // One above the highest accepted value: 386 is reset while 385 stays. The same statistic in
  // Speed keeps 5000, and text that is not a number must not stop the pass.
  statistics.insert_or_assign("StatisticType.BestHand.Easy", "386");
  statistics.insert_or_assign("StatisticType.BestHand.Hard", "385");
  statistics.insert_or_assign("Speed.StatisticType.BestHand.Easy", "5000");
  statistics.insert_or_assign("StatisticType.HighScore", "not a number");
  StatisticsAccessLayer::CorrectScoreStatistics();
  // The reset writes a whole number, unlike the text a recorded hand leaves, so readers have to
  // accept both kinds.
  EXPECT_EQ(statistics.at("StatisticType.BestHand.Easy"), Value(std::int64_t{0}));
  EXPECT_EQ(StatisticsAccessLayer::GetStatistic("StatisticType.BestHand.Hard"), 385);
  EXPECT_EQ(StatisticsAccessLayer::GetStatistic("Speed.StatisticType.BestHand.Easy"), 5000);
  // The reset reports the rejected value 386, not the 0 that replaced it.
  EXPECT_EQ(uplinks_.resets, (std::vector<std::string>{"Regular.BestHand.Easy=386"}));
}

TEST_F(StatisticsTest, ExperiencePaysOnlyTheNewLevelsCoins) {
  // The fake pays 10 coins per level number. Jumping from 1 to 3 logs level 3 and pays its 30
  // coins once; level 2 is passed over, otherwise 20 more would appear.
  StatisticsAccessLayer::RecordExperience(250);  // level 1 to 3
  // 260 is still level 3, so nothing is paid, yet the pending experience is fixed again. The
  // update carries the 10 gained, not the total.
  StatisticsAccessLayer::RecordExperience(10);
  EXPECT_EQ(StatisticsAccessLayer::GetExperience(), 260);
  EXPECT_EQ(uplinks_.levels, std::vector<int>{3});
  EXPECT_EQ(uplinks_.coins, std::vector<int>{30});
  EXPECT_EQ(uplinks_.fixes, 2);
  EXPECT_EQ(uplinks_.updates, (std::vector<std::string>{"Experience=250!", "Experience=10!"}));
}

TEST_F(StatisticsTest, TheMergeKeepsTheHigherAndSendsTheSurplus) {
  auto& statistics = *StorageManager::StatisticsObject();
  statistics.insert_or_assign("StatisticType.GameCount.Easy", "14");
  statistics.insert_or_assign("StatisticType.Victory.Easy", "10");
  statistics.insert_or_assign("StatisticType.HighScore.Easy", "500");
  statistics.insert_or_assign("ThreePlayers.StatisticType.HighScore.Easy", "950");
  int raised = 0;
  auto subscription =
      StatisticsAccessLayer::PlayerExperienceUpdated()->Subscribe([&] { ++raised; });
  // Game counts are 14 here and 10 there, so 14 stays and the surplus of 4 is sent. Victories are
  // 10 and 14, so the local value rises and nothing is sent.
  StatisticsAccessLayer::StatisticsSynchronized({{"Regular.GameCount.Easy", 10},
                                                 {"Regular.Victory.Easy", 14},
                                                 {"Regular.HighScore.Easy", 900},
                                                 {"ThreePlayers.HighScore.Easy", 900}});
  EXPECT_EQ(StatisticsAccessLayer::GetStatistic("StatisticType.GameCount.Easy"), 14);
  EXPECT_EQ(StatisticsAccessLayer::GetStatistic("StatisticType.Victory.Easy"), 14);
  // The incoming 900 is higher but is rejected: the local 500 stays, a reset carries the 900, and
  // the 500 is then sent in full.
  EXPECT_EQ(StatisticsAccessLayer::GetStatistic("StatisticType.HighScore.Easy"), 500);
  // Here the local 950 is rejected as well, so it becomes 0 and no update follows the reset.
  EXPECT_EQ(statistics.at("ThreePlayers.StatisticType.HighScore.Easy"), Value(std::int64_t{0}));
  EXPECT_EQ(uplinks_.updates,
            (std::vector<std::string>{"Regular.GameCount.Easy=4", "Regular.HighScore.Easy=500"}));
  EXPECT_EQ(uplinks_.resets, (std::vector<std::string>{"Regular.HighScore.Easy=900",
                                                       "ThreePlayers.HighScore.Easy=900"}));
  // One event for the whole merge, even though Experience was not among the values.
  EXPECT_EQ(raised, 1);
}

TEST_F(StatisticsTest, AnotherFacebookUsersStatisticsMakeWay) {
  uplinks_.facebook = true;
  uplinks_.user = "second";
  // The stored user differs from the signed-in one, so the local losses belong to somebody else.
  // They must go even though the back end sent nothing to replace them, and the stored user then
  // changes to "second".
  StorageManager::SetLocalValue(StatisticsAccessLayer::kCurrentUserKey, "first");
  StorageManager::StatisticsObject()->insert_or_assign("StatisticType.Loss.Easy", "3");
  StatisticsAccessLayer::StatisticsSynchronized({});
  EXPECT_EQ(StatisticsAccessLayer::GetStatistic("StatisticType.Loss.Easy"), 0);
  EXPECT_EQ(StorageManager::LocalValue(StatisticsAccessLayer::kCurrentUserKey), Value("second"));
}

TEST_F(StatisticsTest, WinningsAreTruncatedAndTheWeekResetsOnSunday) {
  StatisticsAccessLayer::RecordWinnings(12.9);
  EXPECT_EQ(uplinks_.updates, std::vector<std::string>{"Tournament.Weekly=12"});
  EXPECT_EQ(uplinks_.weeklyResets, 0);
  // The clock stands at Wednesday 30 December 2026, so the next Sunday midnight is 3 January 2027.
  std::int64_t sunday = StoredDate::LocalTicks(LocalTime(2027, 1, 3, 0));
  auto stored = StorageManager::LocalValue(StatisticsAccessLayer::kWeeklyResetKey);
  // An assertion, because the lines below dereference both the value and its text.
  ASSERT_TRUE(stored && stored->Text());
  EXPECT_EQ(StoredDate::FromText(*stored->Text()), sunday);
  // The saved text starts with a minus sign, and FromText must still give the ticks that
  // LocalTicks computes.
  EXPECT_EQ(stored->Text()->front(), '-');

  // Saturday at 23:00 is one hour early and must not reset. Midnight itself counts as due, and the
  // stored date then moves on seven days to 10 January.
  now_ = LocalTime(2027, 1, 2, 23);
  StatisticsAccessLayer::CheckWeeklyReset();
  EXPECT_EQ(uplinks_.weeklyResets, 0);
  now_ = LocalTime(2027, 1, 3, 0);
  StatisticsAccessLayer::CheckWeeklyReset();
  EXPECT_EQ(uplinks_.weeklyResets, 1);
  stored = StorageManager::LocalValue(StatisticsAccessLayer::kWeeklyResetKey);
  EXPECT_EQ(StoredDate::FromText(*stored->Text()),
            StoredDate::LocalTicks(LocalTime(2027, 1, 10, 0)));
}

}  // namespace
}  // namespace Tallowen
