/*
 * Opens the alert on the backdrop scene's canvas, dismisses it and checks that AlertDone fires a
 * single time, after the slide-out and not at the tap.
 */
#include "advertising/no_videos_alert.h"

#include <gtest/gtest.h>

#include "animation/pop.h"
#include "app/scenes.h"
#include "support/app_driver.h"

namespace {

TEST(NoVideosAlertTest, ItSaysSoAndIsDoneOnceWhenItHasSlidOut) {
  Testing::AppDriver driver;
  driver.LoadScene(Scenes::kBackdrop);
  NoVideosAlert& alert = NoVideosAlert::Create(*driver.Runtime().Find("Canvas"));
  int dones = 0;
  Engine::Subscription done = alert.AlertDone.Subscribe([&dones] { ++dones; });
  driver.Advance(Pop::kBumpSpeed * 2);
  EXPECT_TRUE(driver.Shows("No videos"));

  // A second tap during the slide-out neither restarts it nor ends it twice.
  ASSERT_TRUE(driver.Tap("ContinueButton"));
  driver.Advance(Pop::kBumpSpeed / 2);
  // The result is ignored: the test holds whether or not this tap still finds its button.
  driver.Tap("Close");
  EXPECT_EQ(dones, 0);
  driver.Advance(Pop::kBumpSpeed * 2);
  EXPECT_EQ(dones, 1);
}

}  // namespace
