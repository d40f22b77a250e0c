/*
 * Runs the static AnalyticsManager calls against a recorder that stands in for both the analytics
 * and the attribution service, then compares the recorded lines and the values left in local
 * storage. The platform comes from a SystemInfoManager that a test can replace midway, which
 * decides whether attribution takes part. The last test covers JsonLinesLog by itself, writing to
 * a temporary folder.
 */
#include "analytics/analytics_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "analytics/json_lines_log.h"
#include "core/local_data.h"
#include "core/system_info.h"
#include "platform/storage/log_capture.h"

namespace Tallowen {
namespace {

using Platform = SystemInfoManager::PlatformType;

class Recorder : public AnalyticsService, public AttributionService {
 public:
  void StartDataCollection() override { ++starts; }
  void RecordEvent(std::string_view name, const AnalyticsParameters& parameters) override {
    // Throws before anything is stored, so a failing service leaves no trace in events.
    if (failing) throw std::runtime_error("service down");
    std::string line(name);
    // The parameters are joined in the order they are iterated, so the expected lines below also
    // fix that order, as in theme before result.
    for (const auto& [key, value] : parameters) {
      line += " " + key + "=";
      std::visit([&](const auto& item) { line += fmt::format("{}", item); }, value);
    }
    events.push_back(line);
  }
  void Start(std::string_view, std::string_view appId) override { attributedApp = appId; }
  void SendEvent(std::string_view name, const std::map<std::string, std::string>& values) override {
    // at() throws when a key is absent, so an attribution event without a content type and a
    // revenue is never stored.
    attributed.push_back(std::string(name) + " " + values.at("af_content_type") + " " +
                         values.at("af_revenue"));
  }
  int starts = 0;
  bool failing = false;
  std::vector<std::string> events;
  std::string attributedApp;
  std::vector<std::string> attributed;
};

class AnalyticsTest : public testing::Test {
 protected:
  void Use(Platform platform) {
    // The old manager is destroyed before the new one is constructed, so two never exist at once.
    info_.reset();
    info_.emplace(platform);
  }

  LocalData data_;
  Recorder recorder_;
  std::optional<SystemInfoManager> info_{std::in_place, Platform::Windows};
  // Holds pointers to recorder_, which is declared earlier and therefore is built before it and
  // destroyed after it.
  AnalyticsManager analytics_{&recorder_, &recorder_,
                              AttributionSettings{"KEY", "123", "com.example.google", "amazon"},
                              [] { return std::chrono::system_clock::now(); }};
};

TEST_F(AnalyticsTest, TheFirstCallOnlyRecordsTheFirstLaunch) {
  AnalyticsManager::InitializeAnalytics();
  EXPECT_EQ(recorder_.starts, 0);
  EXPECT_TRUE(StorageManager::LocalValue(AnalyticsManager::kFirstLaunchKey));
  // The second call starts the collection and the third must not start it again, hence a count of
  // 1 after three calls.
  AnalyticsManager::InitializeAnalytics();
  AnalyticsManager::InitializeAnalytics();
  EXPECT_EQ(recorder_.starts, 1);
}

TEST_F(AnalyticsTest, PurchasesFillThreeSlotsAndAreClassified) {
  for (const char* id :
       {"iap.coins.small", "iap.special.small", "my.special.pack", "iap.coins.tiny"}) {
    AnalyticsManager::LogPurchase({id, std::string("name of ") + id, "0.7", "USD"});
  }
  // The slots keep the first three purchases. The fourth finds them full and shows up only as the
  // previous purchase.
  EXPECT_EQ(StorageManager::LocalValue("AnalyticsManager.Purchase.1"), Value("iap.coins.small"));
  EXPECT_EQ(StorageManager::LocalValue("AnalyticsManager.Purchase.3"), Value("my.special.pack"));
  EXPECT_EQ(StorageManager::LocalValue(AnalyticsManager::kPreviousPurchaseKey),
            Value("iap.coins.tiny"));
  EXPECT_EQ(recorder_.events[1], "Special_Offer name=name of iap.special.small");
  EXPECT_EQ(recorder_.events[2], "Special_Offer name=name of my.special.pack");
  EXPECT_EQ(recorder_.events[3], "Purchase name=name of iap.coins.tiny");
  // No attribution on this platform.
  EXPECT_TRUE(recorder_.attributed.empty());
  // The id names two sizes, and small wins over large.
  EXPECT_EQ(AnalyticsManager::OfferClass("iap.special.small.large"), "Small");
  EXPECT_EQ(AnalyticsManager::OfferClass("iap.special.large"), "Large");
  EXPECT_EQ(AnalyticsManager::OfferClass("iap.special.initial"), "Initial");
  // Spending credits clears the remembered previous purchase.
  AnalyticsManager::LogSpentCredits("Expert", 2500, "Difficulty");
  EXPECT_FALSE(StorageManager::LocalValue(AnalyticsManager::kPreviousPurchaseKey));
}

TEST_F(AnalyticsTest, AttributionRunsOnTheStorePlatformsOnly) {
  AnalyticsManager::InitializeAppsFlyer();
  EXPECT_EQ(recorder_.attributedApp, "");
  Use(Platform::Google);
  AnalyticsManager::InitializeAppsFlyer();
  EXPECT_EQ(recorder_.attributedApp, "com.example.google");
  AnalyticsManager::LogPurchase({"iap.special.initial", "Starter", "1.393", "USD"});
  AnalyticsManager::LogPurchase({"my.special.pack", "Pack", "2", "USD"});
  // Attribution classifies more narrowly than the events do: my.special.pack counts as Currency
  // here, although LogPurchase records it as a Special_Offer. The price text arrives unrounded, as
  // 1.393 shows.
  EXPECT_EQ(recorder_.attributed,
            (std::vector<std::string>{"af_revenue Offer 1.393", "af_revenue Currency 2"}));
}

TEST_F(AnalyticsTest, EventsCarryTheirExactNamesAndAFailureStaysInside) {
  AnalyticsManager::LogContentUnlocked(UnlockType::None);
  AnalyticsManager::LogJokerEvents(true, true);
  AnalyticsManager::LogJokerEvents(false, false);
  AnalyticsManager::LogThemeStoreEvent(true, true, "Tallowen");
  AnalyticsManager::LogThemeStoreEvent(false, false, "Tallowen");
  AnalyticsManager::LogOnlineGameCreated(true, GameMode::Persian);
  // The two joker calls add one event between them and the two theme calls three. The online event
  // carries the mode as a number, unlike Game_Over, which carries its name.
  EXPECT_EQ(recorder_.events,
            (std::vector<std::string>{
                "Unlocked_Content type=Mode unlock=None", "Powerup_Joker_StoreDisplayed",
                "Theme_Selected theme=Tallowen", "Store_Themes theme=Tallowen result=Purchased",
                "Store_Themes theme=Tallowen result=Dismissed",
                "Online_GameCreated type=Friend Variant=3"}));
  recorder_.failing = true;
  // The capture must exist before the call that fails. The exception does not reach the caller and
  // leaves one log line instead.
  Engine::LogCapture log;
  AnalyticsManager::LogMainMenuVisit();
  EXPECT_EQ(log.Count("service down"), 1);
}

TEST_F(AnalyticsTest, ATutorialGameOverSendsBothOutcomes) {
  auto config = std::make_shared<RummyConfiguration>(
      RummyConfiguration::Plain(GameMode::Regular, GameType::Tutorial));
  RummyBoard board(config, std::make_shared<NullBoardServices>());
  // Seat Two gives up, so the game is over and won for seat One before it is logged.
  board.ForfeitForPlayer(PlayerId::Two, false);
  AnalyticsManager::LogGameOver(board, false, 0);
  EXPECT_EQ(recorder_.events,
            (std::vector<std::string>{"FTUE_CompletedTutorialGame outcome=Won",
                                      "Game_Over Variant=Regular difficulty=Easy outcome= Won"}));
}

TEST(JsonLinesLog, KeepsEventsOnlyAfterCollectionStartsAndCapsTheFile) {
  Engine::TemporaryFolder folder;
  JsonLinesLog log(folder / "analytics.jsonl", 200);
  log.RecordEvent("Early", {});
  log.StartDataCollection();
  for (int i = 0; i < 20; ++i) log.RecordEvent("Level_Reached", {{"level", i}});
  // The bound leaves room for one line past the cap of 200. A line here has at most 51 characters
  // before its line end, which fits in the extra 64.
  EXPECT_LE(std::filesystem::file_size(folder / "analytics.jsonl"), 200U + 64U);
  // Twenty such lines come to about 1000 bytes, so the log has to move a full file aside on the
  // way.
  EXPECT_TRUE(std::filesystem::exists(folder / "analytics.jsonl.old"));
  std::ifstream file(folder / "analytics.jsonl");
  std::string last;
  for (std::string line; std::getline(file, line);) last = line;
  EXPECT_EQ(last, R"({"event":"Level_Reached","parameters":{"level":19}})");
}

}  // namespace
}  // namespace Tallowen
