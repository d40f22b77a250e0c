#include <gtest/gtest.h>

#include "app/scenes.h"
#include "engagement/challenge_manager.h"
#include "engagement/challenge_notification.h"
#include "support/app_driver.h"

namespace {

Testing::AppDriver::Options WithApplication() {
  Testing::AppDriver::Options options;
  options.application = true;
  return options;
}

// The banner over a plain scene, with a challenge running.
class BannerTest : public testing::Test {
 protected:
  BannerTest() {
    driver_.LoadScene(Scenes::kBackdrop);
    ChallengeManager::UnlockChallenges();
    ChallengeNotification& banner =
        ChallengeNotification::Create(*driver_.Runtime().Find("Canvas"));
    done_ = banner.AlertDone.Subscribe([this] { ++dones_; });
    driver_.Advance(1.0);  // its entrance
  }

  Testing::AppDriver driver_{WithApplication()};
  Engine::Subscription done_;
  int dones_ = 0;
};

TEST_F(BannerTest, ASwipeUpwardsPastTheThresholdClearsIt) {
  struct Case {
    const char* what;
    Engine::Vec2 pixels;  // window pixels, y down
    bool clears;
  };
  // The window is the canvas's own size: a pixel is a unit.
  const Case cases[] = {
      {"8 units up", {0, -8}, false},
      {"a long swipe down", {0, 200}, false},
      {"12 units up", {0, -12}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(driver_.Drag("Progress", c.pixels));
    driver_.Advance(0.6);
    EXPECT_EQ(dones_ == 1, c.clears);
  }
}

TEST_F(BannerTest, ItLeavesByItselfAfterAWhile) {
  driver_.Advance(ChallengeNotification::kShownSeconds);
  EXPECT_EQ(dones_, 1);
}

}  // namespace
