#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/scenes.h"
#include "menus/menu_scenes.h"
#include "platform/scene/runtime.h"
#include "platform/storage/preference_store.h"
#include "support/app_driver.h"

namespace MenusTesting {

// The whole program on a fresh data folder, started on its first scene.
class MenuTest : public ::testing::Test {
 protected:
  static Testing::AppDriver::Options WholeProgram() {
    Testing::AppDriver::Options options;
    options.application = true;
    return options;
  }
  Testing::AppDriver driver{WholeProgram()};

  // Starts the program as a player does and runs it until the main menu stands.
  void StartGame() {
    driver.LoadScene(Scenes::kFirstScene);
    driver.Advance(1.0);
    ASSERT_EQ(driver.Runtime().SceneName(), MenuScenes::kMainMenu);
  }
  // Empty scenes under the table's names, so that a game start can be followed.
  void RegisterStandIns() {
    // In place of the real table scenes, which would save a game and so change what the menus
    // offer next.
    for (const char* scene : {"GameScene", "ThreeGameScene", "PartnershipGameScene",
                              "PersianGameScene", "DealerGameScene"}) {
      driver.Runtime().RegisterScene(scene, [](Engine::Node&) {});
    }
  }
  void Restart() {
    driver.Restart();
    RegisterStandIns();
    StartGame();
  }
  std::optional<std::int64_t> Stored(std::string_view key) {
    return driver.App().Store().GetInt(key);
  }
  // Taps, then lets a slide or fade finish.
  bool TapAndSettle(std::string_view name, double seconds = 1.0) {
    if (!driver.Tap(name)) return false;
    driver.Advance(seconds);
    return true;
  }
};

}  // namespace MenusTesting
