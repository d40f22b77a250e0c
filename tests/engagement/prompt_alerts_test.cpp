/*
 * Opens the follow and rating prompts in a driven app, taps their buttons, and checks that one
 * answer counts per dialog. Open stands in for the presenter: it counts AlertDone, removes the
 * dialog, and lets the entrance finish before a test taps. The results are read from the coin
 * balance, the stored answers and the number of times AlertDone fired.
 */
#include "engagement/prompt_alerts.h"

#include <gtest/gtest.h>

#include "app/scenes.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "engagement/review_manager.h"
#include "support/app_driver.h"

namespace {

Testing::AppDriver::Options WithApplication() {
  Testing::AppDriver::Options options;
  options.application = true;
  return options;
}

// The prompts over a plain scene, as their presenters place them.
class PromptAlertsTest : public testing::Test {
 protected:
  PromptAlertsTest() { driver_.LoadScene(Scenes::kBackdrop); }

  Engine::Node& Canvas() { return *driver_.Runtime().Find("Canvas"); }
  template <class Alert>
  Alert& Open(Alert& alert) {
    // A handle, not a reference, because the node may already be gone when the callback runs; Get
    // is checked for that.
    Engine::Handle<Engine::Node> node(&alert.GetNode());
    // The subscription is kept in the fixture so that it outlives this call.
    dones_.push_back(alert.AlertDone.Subscribe([this, node] {
      ++done_;
      if (Engine::Node* shown = node.Get()) shown->Destroy();
    }));
    driver_.Advance(1.0);  // its entrance
    return alert;
  }
  // Two taps in one frame, as a quick double tap lands.
  void DoubleTap(std::string_view name) {
    // Looked up once before both taps, so the second goes to the same button whatever the first
    // one did.
    Engine::Node* button = driver_.Find(name);
    ASSERT_TRUE(button);
    driver_.Input().Tap(*button);
    driver_.Input().Tap(*button);
    driver_.Advance(1.0);
  }

  Testing::AppDriver driver_{WithApplication()};
  std::vector<Engine::Subscription> dones_;
  int done_ = 0;
};

TEST_F(PromptAlertsTest, ADoubleTapOnLikePaysOnceAndLaterPromptsPayNothing) {
  CurrencyManager::SetCurrencyUnlocked(true);
  const auto coins = CurrencyManager::CurrentBalance();
  Open(InstagramFollowAlert::Create(Canvas()));
  DoubleTap("LikeButton");
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + ReviewManager::kFollowCoins);
  // One AlertDone for two taps: the second tap neither pays nor closes again.
  EXPECT_EQ(done_, 1);
  EXPECT_FALSE(ReviewManager::CheckForInstagramFollow());
  // A second dialog, should one show, finds the prompt answered.
  Open(InstagramFollowAlert::Create(Canvas()));
  DoubleTap("LikeButton");
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + ReviewManager::kFollowCoins);
}

TEST_F(PromptAlertsTest, TheFirstAnswerStands) {
  RateUsAlert& rate = Open(RateUsAlert::Create(Canvas()));
  bool accepted = false;
  dones_.push_back(rate.AlertDone.Subscribe([&] { accepted = rate.accepted; }));
  Engine::Node* later = driver_.Find("LaterButton");
  Engine::Node* rateUs = driver_.Find("RateUsButton");
  ASSERT_TRUE(later && rateUs);
  // Both buttons are tapped before time advances, so the two answers compete in one frame and the
  // earlier must win.
  driver_.Input().Tap(*rateUs);
  driver_.Input().Tap(*later);
  driver_.Advance(1.0);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(StorageManager::LocalText(ReviewManager::kLatestReviewVersion),
            std::string(CurrentBundleVersion::version));
  EXPECT_EQ(done_, 1);

  Open(InstagramFollowAlert::Create(Canvas()));
  const auto coins = CurrencyManager::CurrentBalance();
  Engine::Node* noThanks = driver_.Find("NoThanksButton");
  Engine::Node* like = driver_.Find("LikeButton");
  ASSERT_TRUE(noThanks && like);
  driver_.Input().Tap(*noThanks);
  // Liking would normally pay, so an unchanged balance shows that the refusal before it held.
  driver_.Input().Tap(*like);
  driver_.Advance(1.0);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins);
  EXPECT_FALSE(ReviewManager::CheckForInstagramFollow());
  // One for the rating dialog and one for the follow dialog, despite four taps.
  EXPECT_EQ(done_, 2);
}

}  // namespace
