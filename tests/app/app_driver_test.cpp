#include "support/app_driver.h"

#include <gtest/gtest.h>

#include "app/scenes.h"
#include "core/settings_access_layer.h"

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

}  // namespace
