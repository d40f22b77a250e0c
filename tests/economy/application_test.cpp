/*
 * Runs the whole application on a data folder and checks what crosses module borders or a restart:
 * the claim on the folder, stored settings reaching ads and themes, revenue in the analytics log,
 * recovery from a damaged store, and a tutorial game with its rewards. Tests that restart first
 * write, then call EndFrame and Restart, and only then read, so the values come from the store and
 * not from memory.
 */
#include "app/application.h"

#include <gtest/gtest.h>

#include <fstream>

#include "account/player_manager.h"
#include "advertising/advertising_manager.h"
#include "analytics/analytics_manager.h"
#include "core/game_access_layer.h"
#include "core/notification_manager.h"
#include "core/settings_access_layer.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "economy/test_application.h"
#include "economy/theme_manager.h"
#include "platform/base/random.h"
#include "platform/storage/preference_store.h"
#include "rules/playout.h"
#include "rules/random_player.h"

namespace Tallowen {
namespace {

TEST(Application, ASecondCopyOnTheSameFolderIsRefused) {
  // This application must stay alive through the test, because it is what holds the folder when
  // the second start is tried.
  TestApplication first;
  ApplicationSettings settings;
  settings.dataFolder = first.Folder();
  settings.resourcesFolder = TALLOWEN_RESOURCE_DIR;
  std::string refusal;
  // A refused start returns null and gives its reason through refusal, which has to mention the
  // --data-dir option.
  EXPECT_EQ(Application::Start(std::move(settings), refusal), nullptr);
  EXPECT_NE(refusal.find("--data-dir"), std::string::npos);
}

// A purchase's revenue reaches attribution only on the platforms that attribute installs, which
// the application starts at its start.
TEST(Application, PurchaseRevenueIsAttributedOnTheStorePlatformsOnly) {
  using Platform = SystemInfoManager::PlatformType;
  for (auto [platform, attributed] :
       {std::pair{Platform::Google, true}, std::pair{Platform::iOS, true},
        std::pair{Platform::Windows, false}}) {
    SCOPED_TRACE(static_cast<int>(platform));
    TestApplication app(platform);
    AnalyticsManager::LogPurchase({"iap.coins.tiny", "Tiny", "0.693", "USD"});
    // The log is read while the application is still running, so the purchase's lines must already
    // have been written out when LogPurchase returns.
    std::ifstream file(app.Folder() / "analytics.jsonl");
    int revenue = 0;
    for (std::string line; std::getline(file, line);) {
      // Lines are matched by their opening characters, so this also requires attribution to be the
      // first key of the line.
      if (line.starts_with(R"({"attribution":"af_revenue")")) ++revenue;
    }
    EXPECT_EQ(revenue, attributed ? 1 : 0);
  }
}

TEST(Application, WhatAFrameWroteSurvivesARestart) {
  TestApplication app;
  CurrencyManager::SetCurrency(1234);
  StorageManager::SetLocalFlag("MainMenu.DisplayedMainFTUE", true);
  app.EndFrame();
  app.Restart();
  EXPECT_EQ(CurrencyManager::CurrentBalance(), 1234);
  EXPECT_TRUE(StorageManager::LocalFlag("MainMenu.DisplayedMainFTUE"));
}

TEST(Application, TheCachedAdWeightsReachTheAdsAtTheStart) {
  TestApplication app;
  // Without a cached configuration there is one provider. The negative weight stored below takes
  // it out at the next start, which leaves the list empty.
  ASSERT_EQ(AdvertisingManager::Shared()->Providers().size(), 1u);
  app.App().Store().SetString("ConfigManager.AdvertisingConfig", R"({"appLovin": -1})");
  app.EndFrame();
  app.Restart();
  EXPECT_TRUE(AdvertisingManager::Shared()->Providers().empty());
}

// What an earlier run stored about themes: the featured one of remote configuration, and the
// older numbered setting, which names a theme of the packaged table.
TEST(Application, TheStoredThemeSettingsReachTheThemesAtTheStart) {
  TestApplication app;
  app.App().Store().SetString("ConfigManager.FeaturedTheme", "WinterTheme");
  app.App().Store().SetInt("CurrentTheme", 1);
  app.EndFrame();
  app.Restart();
  EXPECT_EQ(ThemeManager::FeaturedTheme(), "WinterTheme");
  EXPECT_EQ(SettingsAccessLayer::GetTheme(), "HalloweenTheme");
  // The old number 1 has become a theme name in the settings; the theme manager must also have
  // made that theme the current one.
  EXPECT_EQ(ThemeManager::Shared()->CurrentTheme()->id, "HalloweenTheme");
}

TEST(Application, ADamagedStoreIsMovedAsideAndTheGameStarts) {
  Engine::TemporaryFolder folder;
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // Start opens it.
  std::ofstream(folder / "preferences.db") << "this is not a database, only some bytes";
  ApplicationSettings settings;
  settings.dataFolder = folder.Path();
  settings.resourcesFolder = TALLOWEN_RESOURCE_DIR;
  settings.keyring = Engine::CredentialStore::Keyring::Never;
  std::string refusal;
  auto app = Application::Start(std::move(settings), refusal);
  ASSERT_NE(app, nullptr);
  // Setting a balance and ending a frame puts the replacement store to use before the files are
  // counted.
  CurrencyManager::SetCurrency(5);
  app->EndFrame();
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    // The moved file's name still begins with preferences.db, so counting by prefix finds it next
    // to its replacement. The check asks for at least 2 because other files may share the prefix.
    if (entry.path().filename().string().starts_with("preferences.db")) ++kept;
  }
  EXPECT_GE(kept, 2);
}

// A tutorial game played to its end through the board's connected calls: it is saved as it goes,
// posts its notices, counts its statistics and raises the player to level 2, which pays.
TEST(Application, ATutorialGameSavesCountsAndPaysTheNextLevel) {
  TestApplication app;
  PlayerManager::Initialize();
  PlayerManager::CreateGuestProfile();
  int started = 0;
  int hands = 0;
  int completed = 0;
  NotificationObserver observer;
  // Registration sits in a lambda because it has to be repeated after the restart. The counters
  // live outside the application and add up over both runs, so the final started count of 1 means
  // that resuming the game announced no second start.
  auto observe = [&] {
    NotificationManager::AddObserver(observer, kGameStartNotification,
                                     [&](const Notification&) { ++started; });
    NotificationManager::AddObserver(observer, kHandNotification,
                                     [&](const Notification&) { ++hands; });
    NotificationManager::AddObserver(observer, kGameNotification,
                                     [&](const Notification&) { ++completed; });
  };
  observe();

  auto config = std::make_shared<RummyConfiguration>(RummyConfiguration::ForGameType(
      GameType::Tutorial, GameMode::Regular, app.App().ConfigurationPreferences()));
  RummyBoard board(config, app.App().BoardServices());
  std::vector<std::unique_ptr<RandomPlayer>> players;
  // These are bare pointers into players, which owns the objects and must outlive both PlayGame
  // calls.
  std::vector<SeatPlayer*> seats;
  for (int i = 0; i < board.PlayerCount(); ++i) {
    players.push_back(std::make_unique<RandomPlayer>(static_cast<std::uint64_t>(i + 1)));
    seats.push_back(players.back().get());
  }
  // With 1 as the fourth argument, the call must leave the game unfinished, as the next assertion
  // demands. The resumed game is played with 0 and runs to GameOver.
  PlayGame(board, seats, app.App().Random(), 1, nullptr);
  ASSERT_NE(board.Stage(), GameStage::GameOver);
  app.EndFrame();
  app.Restart();
  observe();
  std::optional<RummyBoard> resumed =
      GameAccessLayer::SavedGame(GameType::Tutorial, app.App().BoardServices());
  ASSERT_TRUE(resumed);
  EXPECT_EQ(GameAccessLayer::GetCurrentGame(), GameType::Single);
  resumed->ResumeGame();
  // The restart put a new application in place, so the player manager is initialized again before
  // the game's experience is recorded.
  PlayerManager::Initialize();
  PlayoutResult result = PlayGame(*resumed, seats, app.App().Random(), 0, nullptr);
  ASSERT_EQ(result.error, "");
  ASSERT_EQ(resumed->Stage(), GameStage::GameOver);
  resumed->RecordExperience();
  app.EndFrame();

  EXPECT_EQ(started, 1);
  EXPECT_GE(hands, 1);
  EXPECT_EQ(completed, 1);
  // A finished game leaves no save behind, so it cannot be resumed and paid a second time.
  EXPECT_FALSE(GameAccessLayer::SavedGame(GameType::Tutorial, nullptr));
  EXPECT_EQ(PlayerManager::GetCurrentLevel(), 2);
  // The balance equals the reward for level 2 exactly, so it was paid once and nothing else added
  // coins.
  EXPECT_EQ(CurrencyManager::CurrentBalance(), PlayerManager::GetCoinsForLevel(2));
  EXPECT_TRUE(CurrencyManager::IsCurrencyUnlocked());
  // A tutorial game is counted under the Regular mode at Easy.
  EXPECT_EQ(StatisticsAccessLayer::GetStatistic(GameMode::Regular, StatisticType::GameCount,
                                                Difficulty::Easy),
            1);
}

}  // namespace
}  // namespace Tallowen
