#include "engagement/review_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "core/game_access_layer.h"
#include "core/local_data.h"
#include "core/outgoing_links.h"

namespace Tallowen {
namespace {

constexpr std::int32_t kCode = CurrentBundleVersion::versionCode;

class ReviewManagerTest : public testing::Test {
 protected:
  LocalData data_;
  SystemInfoManager info_{SystemInfoManager::PlatformType::Google};
  AnalyticsManager analytics_{
      nullptr, nullptr, {}, [] { return std::chrono::system_clock::now(); }};
  std::optional<GameAccessLayer> access_{std::in_place};
  std::vector<std::string> opened_;
  OutgoingLinks links_{{"https://example.com/", "https://example.com/social", "com.example.game",
                        "B0EXAMPLE", "com.example.samsung"},
                       [this](const std::string& address) { opened_.push_back(address); }};
};

// A won game asks once; the player answers between some of them.
TEST_F(ReviewManagerTest, TheReviewIsDueAtTheThirdWinThenAfterFiveMoreOrInTheNextVersion) {
  enum class Step { Check, Later, RateUs };
  struct Row {
    Step step;
    const char* version;
    bool due;  // for a check
  };
  const Row rows[] = {
      {Step::Check, "1.0", false},
      {Step::Check, "1.0", false},
      {Step::Check, "1.0", true},
      {Step::Check, "1.0", true},  // due at every win until answered
      {Step::Later, "1.0", false},
      {Step::Check, "1.0", false},
      {Step::Check, "1.0", false},
      {Step::Check, "1.0", false},
      {Step::Check, "1.0", false},
      {Step::Check, "1.0", true},
      {Step::RateUs, "1.0", false},
      {Step::Check, "1.0", false},
      {Step::Check, "1.0", false},
      {Step::Check, "1.0", false},
      {Step::Check, "1.0", false},
      {Step::Check, "1.0", false},
      {Step::Check, "1.0", false},  // never again in the reviewed version
      // An update counts on from the stored countdown.
      {Step::Check, "1.1", false},
      {Step::Check, "1.1", false},
      {Step::Check, "1.1", false},
      {Step::Check, "1.1", false},
      {Step::Check, "1.1", true},
  };
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(index++));
    switch (row.step) {
      case Step::Check:
        EXPECT_EQ(ReviewManager::CheckForReview(row.version), row.due);
        break;
      case Step::Later:
        ReviewManager::ResetReviewCheck();
        break;
      case Step::RateUs:
        ReviewManager::LaunchReviewLink(row.version);
        break;
    }
  }
  EXPECT_EQ(opened_, std::vector<std::string>{"market://details?id=com.example.game"});
}

TEST_F(ReviewManagerTest, TheUpdatePromptIsDueBelowTheMinimumAtChecksOneSixElevenOfAVersion) {
  struct Row {
    std::int32_t minimum;
    std::int32_t code;
    bool due;
  };
  const Row rows[] = {
      {AnalyticsManager::kDefaultMinimumVersion, kCode, false},
      {0, kCode, false},  // nothing remote cached
      {kCode + 1, kCode, true},
      {kCode + 1, kCode, false},
      {kCode + 1, kCode, false},
      {kCode + 1, kCode, false},
      {kCode + 1, kCode, false},
      {kCode + 1, kCode, true},
      {kCode + 1, kCode, false},
      // A new version below the minimum starts its own count.
      {kCode + 2, kCode + 1, true},
      {kCode + 2, kCode + 1, false},
      // At the minimum nothing is due and nothing changes.
      {kCode + 1, kCode + 1, false},
      {kCode + 2, kCode + 1, false},
      {kCode + 2, kCode + 1, false},
      {kCode + 2, kCode + 1, false},
      {kCode + 2, kCode + 1, true},
  };
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE("row " + std::to_string(index++));
    AnalyticsManager::SetMinimumVersion(row.minimum);
    EXPECT_EQ(ReviewManager::CheckForUpgradePrompt(row.code), row.due);
  }
  // A countdown that lost its version makes the prompt due.
  StorageManager::SetLocalValue(ReviewManager::kUpgradeCheckVersion, std::nullopt);
  EXPECT_TRUE(ReviewManager::CheckForUpgradePrompt(kCode + 1));
}

TEST_F(ReviewManagerTest, NewFeaturesShowOnceAtTheFirstStartOfANewVersionButNotOnAFreshInstall) {
  GameAccessLayer::SetFirstSession(true);
  EXPECT_FALSE(ReviewManager::CheckForNewFeatures(kCode));
  EXPECT_EQ(StorageManager::LocalText(ReviewManager::kNewFeaturesVersion), std::to_string(kCode));
  // The next start of the same version, then the first of an update.
  data_.Restart();
  access_.emplace();
  EXPECT_FALSE(ReviewManager::CheckForNewFeatures(kCode));
  EXPECT_TRUE(ReviewManager::CheckForNewFeatures(kCode + 1));
  EXPECT_FALSE(ReviewManager::CheckForNewFeatures(kCode + 1));
  // A player who updates from a version that kept no record is shown them too.
  StorageManager::SetLocalValue(ReviewManager::kNewFeaturesVersion, std::nullopt);
  EXPECT_TRUE(ReviewManager::CheckForNewFeatures(kCode + 1));
}

TEST_F(ReviewManagerTest, EitherAnswerToTheFollowPromptEndsIt) {
  EXPECT_TRUE(ReviewManager::CheckForInstagramFollow());
  ReviewManager::DeclineInstagramPage();
  EXPECT_FALSE(ReviewManager::CheckForInstagramFollow());
  EXPECT_TRUE(opened_.empty());

  StorageManager::SetLocalFlag(ReviewManager::kInstagramFollowCheck, false);
  ReviewManager::LaunchInstagramPageLink();
  EXPECT_FALSE(ReviewManager::CheckForInstagramFollow());
  data_.Restart();
  EXPECT_FALSE(ReviewManager::CheckForInstagramFollow());
  EXPECT_EQ(opened_, std::vector<std::string>{"https://example.com/social"});
}

}  // namespace
}  // namespace Tallowen
