/*
 * Checks the side menu as the main menu opens it and as the table would, and that damaged stored
 * settings do not stop the program from starting. The tests on the main menu pass the welcome with
 * SkipButton before they open anything. The table's menu is instead created directly on the main
 * menu's canvas, so no game has to be started. Settings are read back through SettingsAccessLayer,
 * and what the player sees through the driver.
 */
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
  // Three taps go once round the speeds, so the setting has to end where it began.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(driver.Tap("SpeedButton"));
    for (const std::string& text : driver.TextsShown()) {
      // rfind with position 0 matches at the start of the text only, which makes it a prefix test.
      if (text.rfind("Speed: ", 0) == 0) captions.push_back(text);
    }
  }
  EXPECT_EQ(SettingsAccessLayer::GetSpeed(), first);
  ASSERT_EQ(captions.size(), 3u);
  std::sort(captions.begin(), captions.end());
  // unique drops equal neighbours, so the captions are sorted first. It returns the end only if no
  // caption came twice.
  EXPECT_EQ(std::unique(captions.begin(), captions.end()), captions.end()) << "three looks";

  const bool sound = SettingsAccessLayer::GetPlaySounds();
  ASSERT_TRUE(driver.Tap("SoundButton"));
  EXPECT_EQ(SettingsAccessLayer::GetPlaySounds(), !sound);
  // The caption names the new state: with sound on before the tap, it reads "Sound off".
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
  // The same menu is loaded a second time, so a button it already shows has to go once the game is
  // an online one.
  config.type = Tallowen::GameType::Online;
  menu.LoadGameConfiguration(config);
  driver.Frame();
  EXPECT_FALSE(driver.Find("MainMenuButton"));
  ASSERT_TRUE(driver.Tap("ForfeitButton"));
  // DialogDone is counted after the slide has had time to finish.
  driver.Advance(1.0);
  EXPECT_EQ(forfeits, 1);
  EXPECT_EQ(done, 1) << "the menu has slid out";
}

// The table's menu holds two more rows than the main menu's, on a window of the same height.
TEST_F(MenuTest, NoControlOfTheTableMenuCoversAnother) {
  StartGame();
  GameMenuScene::Create(*driver.Runtime().Find("Canvas/Content"), GameMenuScene::Place::Table);
  driver.Advance(1.0);
  struct Band {
    std::string name;
    float top, bottom, left, right;
  };
  // What each control shows of its picture: the pills 88 of 120 units, the round buttons about
  // 100, with their captions below.
  const auto band = [&](const char* name, float shown, float below) {
    const Engine::Node* node = driver.Find(name);
    EXPECT_NE(node, nullptr) << name;
    // A missing control is reported above and gives an empty band, so the others are still
    // compared.
    if (node == nullptr) return Band{name, 0, 0, 0, 0};
    const auto corners = node->ScreenCorners();
    float top = corners[0].y, bottom = top, left = corners[0].x, right = left;
    for (const Engine::Vec2& corner : corners) {
      // Screen y grows downwards, so the top is the smallest y. Taking extremes makes the order of
      // the corners irrelevant.
      top = std::min(top, corner.y), bottom = std::max(bottom, corner.y);
      left = std::min(left, corner.x), right = std::max(right, corner.x);
    }
    // Screen size of one layout unit, taking the node as 120 units high. On a node 60 pixels high
    // it is 0.5, so a pill showing 88 units reaches 22 pixels above and below the middle, and a
    // round button 25 above and, with 46 for its caption, 48 below.
    const float unit = (bottom - top) / 120.0f;
    const float middle = (top + bottom) / 2;
    return Band{name, middle - shown / 2 * unit, middle + (shown / 2 + below) * unit, left, right};
  };
  std::vector<Band> bands;
  for (const char* row : {"MainMenuButton", "ForfeitButton", "StatisticsButton",
                          "InstructionsButton", "StoreButton", "ContactButton", "ExitButton"}) {
    bands.push_back(band(row, 88, 0));
  }
  for (const char* toggle : {"SoundButton", "SpeedButton"}) bands.push_back(band(toggle, 100, 46));
  for (std::size_t i = 0; i < bands.size(); ++i) {
    // Starting at i + 1 compares each pair once and no control with itself: 36 pairs for nine
    // controls.
    for (std::size_t j = i + 1; j < bands.size(); ++j) {
      const Band& a = bands[i];
      const Band& b = bands[j];
      // The comparisons are strict, so bands that merely touch do not count as covering.
      const bool meet =
          a.top < b.bottom && b.top < a.bottom && a.left < b.right && b.left < a.right;
      EXPECT_FALSE(meet) << a.name << " and " << b.name;
    }
  }
}

// Values written by hand or damaged fall back to their defaults.
TEST_F(MenuTest, StoredValuesOutOfRangeFallBack) {
  StartGame();
  ASSERT_TRUE(TapAndSettle("SkipButton"));
  // Written while the program runs and read by the start after Restart(). The numbers lie outside
  // their settings' ranges, one of them below zero.
  driver.App().Store().SetInt(Tallowen::kDifficultyKey, 9);
  driver.App().Store().SetInt("GameAccessLayer.GameType", 42);
  driver.App().Store().SetInt("GameAccessLayer.GameVariant", -3);
  driver.Frame();
  Restart();
  EXPECT_TRUE(driver.Find("GameTypeOptions"));
  ASSERT_TRUE(TapAndSettle("ShowStatistics"));
  auto* dialog = driver.Runtime().FindFirst<StatisticsDialog>();
  ASSERT_NE(dialog, nullptr);
  // The variant -3 has to come out as Regular, and the difficulty 9 as the scroll position of
  // Easy.
  EXPECT_EQ(dialog->Selector()->Current(), static_cast<int>(Tallowen::GameMode::Regular));
  EXPECT_FLOAT_EQ(dialog->CardView()->Scroll()->HorizontalNormalizedPosition(),
                  StatisticsCardView::DifficultyPosition(Tallowen::Difficulty::Easy, 4));
}

}  // namespace
}  // namespace MenusTesting
