/*
 * Decides when each prompt is due, from counters, versions and flags kept in local storage as text
 * or flags. Some checks also do the counting, so calling one more often than its occasion occurs
 * brings the prompt forward. Others only read, and the prompt stays due until the matching launch,
 * decline or save call records the answer. Links open through OutgoingLinks.
 */
#include "engagement/review_manager.h"

#include <charconv>
#include <string>

#include "account/playfab_manager.h"
#include "advertising/promo_manager.h"
#include "analytics/analytics_manager.h"
#include "core/game_access_layer.h"
#include "core/outgoing_links.h"
#include "core/storage_manager.h"

std::optional<std::int64_t> ReviewManager::StoredNumber(std::string_view key) {
  std::optional<std::string> text = StorageManager::LocalText(key);
  if (!text) return std::nullopt;
  std::int64_t number = 0;
  const char* end = text->data() + text->size();
  // The whole text must be a number: "12x" stops before the end and an empty text fails to parse,
  // and both give no value.
  auto [rest, failure] = std::from_chars(text->data(), end, number);
  // A damaged count reads as missing, which restarts it.
  if (failure != std::errc() || rest != end) return std::nullopt;
  return number;
}

void ReviewManager::StoreNumber(std::string_view key, std::int64_t number) {
  StorageManager::SetLocalValue(key, Tallowen::Value(std::to_string(number)));
}

// From a fresh start the first check stores 2, the second stores 1 and the third finds 0 left and
// returns true. That result is not stored, so the count stays at 1 and each later check is true
// until ResetReviewCheck puts it at 5.
bool ReviewManager::CheckForReview(std::string_view version) {
  if (StorageManager::LocalText(kLatestReviewVersion) == version) return false;
  std::optional<std::int64_t> count = StoredNumber(kReviewCheckCount);
  if (!count) {
    StoreNumber(kReviewCheckCount, kInitialReviewCount);
    return false;
  }
  const std::int64_t left = *count - 1;
  if (left <= 0) return true;
  StoreNumber(kReviewCheckCount, left);
  return false;
}

void ReviewManager::ResetReviewCheck() {
  StoreNumber(kReviewCheckCount, kLaterReviewCount);
}

void ReviewManager::LaunchReviewLink(std::string_view version) {
  // Stored before the link opens, so the answer is kept before the player is sent out of the game.
  StorageManager::SetLocalValue(kLatestReviewVersion, Tallowen::Value(std::string(version)));
  ResetReviewCheck();
  Tallowen::OutgoingLinks::LaunchAppLink();
}

bool ReviewManager::CheckForUpgradePrompt(std::int32_t versionCode) {
  if (versionCode >= AnalyticsManager::MinimumVersion()) return false;
  std::optional<std::int64_t> count = StoredNumber(kUpgradeCheckCount);
  // The first check of a version stores 5 and prompts. The next four bring the count to 1 in
  // silence, and the fifth finds nothing left, prompts and starts again. Another version code
  // prompts at once, whatever the count.
  if (count && *count - 1 >= 1 && StoredNumber(kUpgradeCheckVersion) == versionCode) {
    StoreNumber(kUpgradeCheckCount, *count - 1);
    return false;
  }
  StoreNumber(kUpgradeCheckCount, kLaterReviewCount);
  StoreNumber(kUpgradeCheckVersion, versionCode);
  return true;
}

bool ReviewManager::CheckForNewFeatures(std::int32_t versionCode) {
  std::optional<std::int64_t> seen = StoredNumber(kNewFeaturesVersion);
  if (seen == versionCode) return false;
  // Recorded even when nothing is shown, so a fresh install stays silent for this version in later
  // sessions too.
  StoreNumber(kNewFeaturesVersion, versionCode);
  // With no stored version, the first session is a new install, while a later one means an update
  // from a version that kept no record.
  return seen.has_value() || !Tallowen::GameAccessLayer::IsFirstSession();
}

bool ReviewManager::CheckForInstagramFollow() {
  return !StorageManager::LocalFlag(kInstagramFollowCheck);
}

void ReviewManager::LaunchInstagramPageLink() {
  Tallowen::OutgoingLinks::LaunchSocialPage();
  StorageManager::SetLocalFlag(kInstagramFollowCheck, true);
}

void ReviewManager::DeclineInstagramPage() {
  StorageManager::SetLocalFlag(kInstagramFollowCheck, true);
}

// Only reads: the announcement stays due until SaveLaunchAnnouncement stores the app's name. A
// different name makes it due again.
bool ReviewManager::CheckForLaunchAnnouncement() {
  if (!Tallowen::PromoManager::HasLaunchFeature()) return false;
  std::optional<Tallowen::PromoAppInfo> app = Tallowen::PromoManager::GetLaunchFeatureApp();
  return app && StorageManager::LocalText(kLaunchAppName) != app->name;
}

void ReviewManager::SaveLaunchAnnouncement() {
  if (!Tallowen::PromoManager::HasLaunchFeature()) return;
  if (std::optional<Tallowen::PromoAppInfo> app = Tallowen::PromoManager::GetLaunchFeatureApp()) {
    StorageManager::SetLocalValue(kLaunchAppName, Tallowen::Value(app->name));
  }
}

// Unlike LaunchReviewLink, leaves the review count and the reviewed version alone.
void ReviewManager::LaunchAppLink() {
  Tallowen::OutgoingLinks::LaunchAppLink();
}

void ReviewManager::LaunchContactPage() {
  std::string player = PlayFabManager::PlayFabIdentifier();
  // A guest's client has no player yet.
  if (player.empty()) player = "None";
  Tallowen::OutgoingLinks::LaunchContactPage(player);
}
