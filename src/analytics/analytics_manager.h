#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "analytics/analytics_service.h"
#include "core/shared_instance.h"
#include "core/stored_date.h"
#include "rules/rummy_board.h"

namespace Tallowen {

// What a purchase event tells of the catalogue entry bought.
struct PurchaseRecord {
  std::string id;
  std::string name;
  // The net revenue as the catalogue gives it, already worked out.
  std::string revenue;
  std::string currency = "USD";
};

// The settings of the attribution service.
struct AttributionSettings {
  std::string developerKey;
  // The app's identifier in the store of each platform that attributes installs.
  std::string iosAppId;
  std::string googleAppId;
  std::string amazonAppId;
};

}  // namespace Tallowen

// The game's named analytics events and the attribution of purchase revenue. Every event is
// guarded: a failure of the service is logged and the caller never sees it. Owned by the
// application; the static operations reach it and do nothing without it.
class AnalyticsManager : public Tallowen::SharedInstance<AnalyticsManager> {
 public:
  static constexpr std::int32_t kDefaultMinimumVersion = 11110;
  static constexpr std::string_view kFirstLaunchKey = "AnalyticsManager.FirstLaunchDate";
  static constexpr std::string_view kPreviousPurchaseKey = "AnalyticsManager.PreviousPurchase";

  AnalyticsManager(Tallowen::AnalyticsService* analytics, Tallowen::AttributionService* attribution,
                   Tallowen::AttributionSettings settings, Tallowen::UtcClock clock);

  // Values that other parts read and write for the run.
  static std::int32_t MinimumVersion();
  static void SetMinimumVersion(std::int32_t version);
  static bool InvalidVersion();
  static void SetInvalidVersion(bool invalid);

  static void InitializeAnalytics();
  // Starts attribution on the platforms that attribute installs; the application's start-up
  // calls it once.
  static void InitializeAppsFlyer();

  static void LogMainMenuVisit();
  static void LogCreatedGame(const Tallowen::RummyConfiguration& configuration);
  static void LogRoundOver(const Tallowen::RummyBoard& board, bool wonHand);
  static void LogFTUEGameComplete(const Tallowen::RummyBoard& board);
  static void LogGameOver(const Tallowen::RummyBoard& board, bool didShare, int sharedScore);
  static void LogReviewRequest(std::string_view trigger, bool accepted);
  static void LogGoogleUser();
  static void LogSamsungUser();
  static void LogAmazonUser();
  static void LogFTUEReachedWelcome();
  static void LogFTUECompletedWelcome(bool success);
  static void LogFTUEFirstTurnComplete();
  static void LogFTUEFirstRoundComplete();
  static void LogFTUEReachedMainMenu();
  static void LogFTUEStartedTutorialGame();
  static void LogFTUECompletedTutorial();
  static void LogPurchase(const Tallowen::PurchaseRecord& purchase);
  static void LogStorePowerUpEvent(bool purchased, int amount);
  static void LogSpecialOfferPresented(std::string_view skuId);
  static void LogSpecialOfferPurchased(std::string_view skuId, int minutesLeft);
  static void LogSpecialOfferExpired(std::string_view skuId);
  static void LogSpentCredits(std::string_view sku, int amount, std::string_view category);
  static void LogContentUnlocked(Tallowen::UnlockType type);
  static void LogThemeUnlocked(std::string_view themeId);
  static void LogJokerEvents(bool used, bool storeDisplayed);
  static void LogLevelAchieved(int levelReached);
  static void LogThemeStoreEvent(bool selected, bool purchased, std::string_view theme);
  static void LogThemeSelected(std::string_view theme);
  static void LogReachedOnlineOptions();
  static void LogReachedOnlineLobby(int betLevel);
  static void LogOnlineGameCreated(bool isFriendly, Tallowen::GameMode variant);
  static void LogOnlineGameCancelled(bool isFriendly);
  static void LogOnlineGameJoined(bool isFriendly);
  static void LogOnlineGameStarted(Tallowen::GameMode variant);
  static void LogOnlineGameCompleted();
  static void LogOnlineConnectionLost(Tallowen::OutcomeType outcome);
  static void LogOnlineJoinRoomFailed(std::int16_t returnCode);
  // `service` is "Facebook", "Email", "GameCenter" or "Apple".
  static void LogCompletedRegistration(std::string_view service);
  static void LogChallengeStarted(std::string_view challengeName);
  static void LogChallengeExpired(std::string_view challengeName);
  static void LogChallengeCompleted(std::string_view challengeName);
  static void LogChallengeClaimed(std::string_view challengeName);
  static void LogInterstitialEvent(std::string_view provider, bool played);
  static void LogRewardedEvent(std::string_view provider, bool played);

  // "Small", "Large" or "Initial" for a special offer's identifier.
  static std::string_view OfferClass(std::string_view skuId);

 private:
  // Hands the event to the service inside the guard; true when it was handed over.
  static bool Send(std::string_view name, const Tallowen::AnalyticsParameters& parameters = {});

  Tallowen::AnalyticsService* analytics_;
  Tallowen::AttributionService* attribution_;
  Tallowen::AttributionSettings settings_;
  Tallowen::UtcClock clock_;
  std::int32_t minimumVersion_ = kDefaultMinimumVersion;
  bool invalidVersion_ = false;
  bool logAppsFlyerEvents_ = false;
  bool initialized_ = false;
};
