#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/system_info.h"

// When the game asks for a store review, offers a newer version, shows what is new after an
// update and invites the player to follow the maker's social page. Every count and answer is a
// local value of the settings map, so it survives restarts; the store page and the social page
// open through the outgoing links.
class ReviewManager {
 public:
  static constexpr std::string_view kLatestReviewVersion = "ReviewManager.LatestReviewVersion";
  static constexpr std::string_view kReviewCheckCount = "ReviewManager.ReviewCheckCount";
  static constexpr std::string_view kInstagramFollowCheck = "ReviewManager.InstagramFollow";
  static constexpr std::string_view kUpgradeCheckCount = "ReviewManager.UpgradeCheckCount";
  static constexpr std::string_view kUpgradeCheckVersion = "ReviewManager.UpgradeCheckVersion";
  static constexpr std::string_view kNewFeaturesVersion = "ReviewManager.NewFeaturesVersion";
  static constexpr std::string_view kLaunchAppName = "ReviewManager.LaunchAppName";
  static constexpr std::int64_t kInitialReviewCount = 2;
  // After a review answer, and between two update prompts of one version.
  static constexpr std::int64_t kLaterReviewCount = 5;
  static constexpr std::string_view kReviewTrigger = "Won 2 Games";
  static constexpr int kFollowCoins = 5;

  // One occasion to ask for a review (a won game): due at the third occasion after a fresh start
  // and at each one after until the player answers; never again in a version that was reviewed.
  static bool CheckForReview(std::string_view version = CurrentBundleVersion::version);
  static void ResetReviewCheck();
  // The player agreed: this version is reviewed, and the store page opens.
  static void LaunchReviewLink(std::string_view version = CurrentBundleVersion::version);

  // One start of the main menu: below the minimum version the prompt is due at the first check of
  // a version and then at every fifth.
  static bool CheckForUpgradePrompt(std::int32_t versionCode = CurrentBundleVersion::versionCode);
  // Due once, at the first start of a new version; a fresh install's first session never shows
  // it.
  static bool CheckForNewFeatures(std::int32_t versionCode = CurrentBundleVersion::versionCode);

  // Due until the player answered the follow prompt.
  static bool CheckForInstagramFollow();
  static void LaunchInstagramPageLink();
  static void DeclineInstagramPage();

  // Due once for each launch product that the promotion announces (never to a paying player).
  static bool CheckForLaunchAnnouncement();
  static void SaveLaunchAnnouncement();

  // The app's own store page.
  static void LaunchAppLink();
  // The support page, naming the backend player of the last sign-in ("None" before any).
  static void LaunchContactPage();

 private:
  static std::optional<std::int64_t> StoredNumber(std::string_view key);
  static void StoreNumber(std::string_view key, std::int64_t number);
};
