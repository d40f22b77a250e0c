#include "support/app_driver.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/scenes.h"
#include "core/settings_access_layer.h"
#include "support/monkey.h"
#include "support/widget_sheet.h"

namespace {

// The driver runs the program as a person starts it again: what a frame wrote survives the
// restart, on the same data folder.
TEST(AppDriver, KeepsWhatAFrameWroteAcrossARestart) {
  Testing::AppDriver::Options options;
  options.application = true;
  Testing::AppDriver driver(options);
  driver.LoadScene(Scenes::kBackdrop);
  Tallowen::SettingsAccessLayer::UpdateGameSpeed(Tallowen::GameSpeed::Zippy);
  driver.Frame();

  driver.Restart();
  EXPECT_EQ(Tallowen::SettingsAccessLayer::GetSpeed(), Tallowen::GameSpeed::Zippy);
  driver.LoadScene(Scenes::kBackdrop);
  EXPECT_EQ(driver.Runtime().SceneName(), Scenes::kBackdrop);
}

// With fresh seeds, a program started again draws other numbers than the run before, as one
// launched anew does, so that what it makes (a card's id) does not repeat what the saved game
// holds; the same seed still gives the same run.
TEST(AppDriver, EachStartDrawsItsOwnNumbers) {
  auto draws = [] {
    Testing::AppDriver::Options options;
    options.freshSeedEachStart = true;
    Testing::AppDriver driver(options);
    std::vector<int> drawn{driver.Runtime().GetRandom().Range(0, 1 << 30)};
    driver.Restart();
    drawn.push_back(driver.Runtime().GetRandom().Range(0, 1 << 30));
    return drawn;
  };
  const std::vector<int> first = draws();
  EXPECT_NE(first[0], first[1]);
  EXPECT_EQ(first, draws());
}

// Restless input over every shared widget, dialogs opening and closing under it, and resizes:
// the sheet survives it, and the same seed gives the same run.
TEST(Monkey, RestlessInputOverTheWidgets) {
  auto run = [](std::uint64_t seed) {
    Testing::AppDriver driver;
    Testing::RegisterWidgetSheet(driver.Runtime());
    driver.LoadScene(Testing::kWidgetSheet);
    Testing::Monkey monkey(driver, seed);
    monkey.Steps(400);
    EXPECT_EQ(driver.Runtime().SceneName(), Testing::kWidgetSheet) << monkey.Recent();
    return monkey.Recent();
  };
  EXPECT_EQ(run(7), run(7));
}

}  // namespace
