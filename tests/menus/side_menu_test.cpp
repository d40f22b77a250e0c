#include "core/settings_access_layer.h"
#include "menu_fixture.h"
#include "menus/game_menu_scene.h"
#include "menus/statistics_dialog.h"

namespace MenusTesting {
namespace {

using Tallowen::GameSpeed;
using Tallowen::SettingsAccessLayer;

TEST_F(MenuTest, TheSideMenuSwitchesSoundAndGoesRoundTheSpeeds) {
  StartGame();
  ASSERT_TRUE(TapAndSettle("SkipButton"));
  ASSERT_TRUE(TapAndSettle("MenuButton"));
  const GameSpeed first = SettingsAccessLayer::GetSpeed();
  std::vector<std::string> captions;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(driver.Tap("SpeedButton"));
    for (const std::string& text : driver.TextsShown()) {
      if (text.rfind("Speed: ", 0) == 0) captions.push_back(text);
    }
  }
  EXPECT_EQ(SettingsAccessLayer::GetSpeed(), first);
  ASSERT_EQ(captions.size(), 3u);
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(std::unique(captions.begin(), captions.end()), captions.end()) << "three looks";

  const bool sound = SettingsAccessLayer::GetPlaySounds();
  ASSERT_TRUE(driver.Tap("SoundButton"));
  EXPECT_EQ(SettingsAccessLayer::GetPlaySounds(), !sound);
  EXPECT_TRUE(driver.Shows(sound ? "Sound off" : "Sound on"));
}

TEST_F(MenuTest, QuittingFromTheSideMenuEndsTheProgram) {
  StartGame();
  ASSERT_TRUE(TapAndSettle("SkipButton"));
  ASSERT_TRUE(TapAndSettle("MenuButton"));
  ASSERT_TRUE(driver.Tap("ExitButton"));
  driver.Frame();
  EXPECT_EQ(driver.Runtime().SceneName(), MenuScenes::kQuitting);
  EXPECT_TRUE(driver.Runtime().QuitRequested());
}

TEST_F(MenuTest, TheTableMenuShowsTheGameAndHidesTheWayBackOnline) {
  StartGame();
  GameMenuScene& menu =
      GameMenuScene::Create(*driver.Runtime().Find("Canvas/Content"), GameMenuScene::Place::Table);
  auto config = Tallowen::RummyConfiguration::Plain(Tallowen::GameMode::Persian);
  config.difficulty = Tallowen::Difficulty::Hard;
  menu.LoadGameConfiguration(config);
  driver.Advance(1.0);
  EXPECT_TRUE(driver.Find("MainMenuButton"));
  int forfeits = 0, done = 0;
  auto forfeit = menu.ForfeitSelected.Subscribe([&forfeits] { ++forfeits; });
  auto closed = menu.DialogDone.Subscribe([&done] { ++done; });
  config.type = Tallowen::GameType::Online;
  menu.LoadGameConfiguration(config);
  driver.Frame();
  EXPECT_FALSE(driver.Find("MainMenuButton"));
  ASSERT_TRUE(driver.Tap("ForfeitButton"));
  driver.Advance(1.0);
  EXPECT_EQ(forfeits, 1);
  EXPECT_EQ(done, 1) << "the menu has slid out";
}

// Values written by hand or damaged fall back to their defaults.
TEST_F(MenuTest, StoredValuesOutOfRangeFallBack) {
  StartGame();
  ASSERT_TRUE(TapAndSettle("SkipButton"));
  driver.App().Store().SetInt(Tallowen::kDifficultyKey, 9);
  driver.App().Store().SetInt("GameAccessLayer.GameType", 42);
  driver.App().Store().SetInt("GameAccessLayer.GameVariant", -3);
  driver.Frame();
  Restart();
  EXPECT_TRUE(driver.Find("GameTypeOptions"));
  ASSERT_TRUE(TapAndSettle("ShowStatistics"));
  auto* dialog = driver.Runtime().FindFirst<StatisticsDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Selector()->Current(), static_cast<int>(Tallowen::GameMode::Regular));
  EXPECT_FLOAT_EQ(dialog->CardView()->Scroll()->HorizontalNormalizedPosition(),
                  StatisticsCardView::DifficultyPosition(Tallowen::Difficulty::Easy, 4));
}

}  // namespace
}  // namespace MenusTesting
