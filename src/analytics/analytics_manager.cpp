/*
 * Turns moments of play, buying and advertising into named analytics events, and reports purchase
 * revenue to the attribution service. The event functions build their parameters and pass them to
 * Send, which finds the one manager through Shared(), catches the service's failures and answers
 * whether the event was handed over. InitializeAnalytics starts data collection, and
 * InitializeAppsFlyer raises the flag that LogPurchase checks before it sends revenue. The first
 * launch date and the purchase ids go to StorageManager's local values, not to the manager's own
 * fields.
 */
#include "analytics/analytics_manager.h"

#include <stdexcept>

#include "core/storage_manager.h"
#include "core/system_info.h"
#include "platform/base/log.h"
#include "rules/enums.h"

using Tallowen::AnalyticsParameters;
using Tallowen::Enums;
using Platform = SystemInfoManager::PlatformType;

namespace {

std::string Name(auto value) {
  return std::string(Enums::Name(value));
}

std::string_view Outcome(bool won) {
  return won ? "Won" : "Lost";
}

// Shared by the online game events so that their "type" values stay alike.
std::string_view GameKind(bool isFriendly) {
  return isFriendly ? "Friend" : "Random";
}

std::string_view StoreResult(bool purchased) {
  return purchased ? "Purchased" : "Dismissed";
}

}  // namespace

// The services are held as plain pointers and not deleted here, so they must outlive the manager.
// Either may be null: events are then logged as failures, and attribution does not start.
AnalyticsManager::AnalyticsManager(Tallowen::AnalyticsService* analytics,
                                   Tallowen::AttributionService* attribution,
                                   Tallowen::AttributionSettings settings, Tallowen::UtcClock clock)
    : analytics_(analytics),
      attribution_(attribution),
      settings_(std::move(settings)),
      clock_(std::move(clock)) {}

// Falls back to the default when there is no manager; a value given to SetMinimumVersion in that
// state is dropped, not kept for later.
std::int32_t AnalyticsManager::MinimumVersion() {
  AnalyticsManager* manager = Shared();
  return manager == nullptr ? kDefaultMinimumVersion : manager->minimumVersion_;
}

void AnalyticsManager::SetMinimumVersion(std::int32_t version) {
  if (AnalyticsManager* manager = Shared()) manager->minimumVersion_ = version;
}

bool AnalyticsManager::InvalidVersion() {
  AnalyticsManager* manager = Shared();
  return manager != nullptr && manager->invalidVersion_;
}

void AnalyticsManager::SetInvalidVersion(bool invalid) {
  if (AnalyticsManager* manager = Shared()) manager->invalidVersion_ = invalid;
}

void AnalyticsManager::InitializeAnalytics() {
  AnalyticsManager* manager = Shared();
  if (manager == nullptr) return;
  // The Editor skips both tests and starts collection on each call. Elsewhere the recording call
  // leaves initialized_ false, so the next call, even in the same run, goes on to start
  // collection.
  if (SystemInfoManager::Platform() != Platform::Editor) {
    if (manager->initialized_) return;
    // The very first call on a device only records the first launch.
    if (!StorageManager::LocalValue(kFirstLaunchKey)) {
      StorageManager::SetLocalValue(
          kFirstLaunchKey,
          Tallowen::StoredDate::ToText(Tallowen::StoredDate::LocalTicks(manager->clock_())));
      StorageManager::AppStateUpdated();
      return;
    }
  }
  manager->initialized_ = true;
  // A missing service throws to the caller here; the guard in Send covers events alone.
  if (manager->analytics_ == nullptr) throw std::runtime_error("no analytics service");
  manager->analytics_->StartDataCollection();
}

void AnalyticsManager::InitializeAppsFlyer() {
  AnalyticsManager* manager = Shared();
  if (manager == nullptr || manager->attribution_ == nullptr) return;
  const auto& settings = manager->settings_;
  std::string_view appId;
  switch (SystemInfoManager::Platform()) {
    case Platform::iOS:
      appId = settings.iosAppId;
      break;
    case Platform::Google:
      appId = settings.googleAppId;
      break;
    case Platform::Amazon:
      appId = settings.amazonAppId;
      break;
    // On other platforms the flag below stays down, so LogPurchase sends no revenue.
    default:
      return;
  }
  manager->logAppsFlyerEvents_ = true;
  manager->attribution_->Start(settings.developerKey, appId);
}

bool AnalyticsManager::Send(std::string_view name, const AnalyticsParameters& parameters) {
  AnalyticsManager* manager = Shared();
  if (manager == nullptr) return false;
  try {
    // Thrown inside the guard so that a missing service is logged and answered with false just
    // like a failing one. Without a manager the answer is also false, but nothing is logged.
    if (manager->analytics_ == nullptr) throw std::runtime_error("no analytics service");
    manager->analytics_->RecordEvent(name, parameters);
    return true;
  } catch (const std::exception& failure) {
    Engine::Log::Error("{}", failure.what());
    return false;
  }
}

// The search is case-sensitive and "small" is looked for first, so an identifier with both words
// counts as Small. One with neither is Initial.
std::string_view AnalyticsManager::OfferClass(std::string_view skuId) {
  if (skuId.find("small") != std::string_view::npos) return "Small";
  if (skuId.find("large") != std::string_view::npos) return "Large";
  return "Initial";
}

void AnalyticsManager::LogMainMenuVisit() {
  Send("SceneOpened", {{"sceneName", "MainMenu"}});
}

void AnalyticsManager::LogCreatedGame(const Tallowen::RummyConfiguration& configuration) {
  Send("Game_Created",
       {{"Variant", Name(configuration.variant)}, {"difficulty", Name(configuration.difficulty)}});
}

void AnalyticsManager::LogRoundOver(const Tallowen::RummyBoard&, bool wonHand) {
  Send("Round_Over", {{"outcome", std::string(Outcome(wonHand))}});
}

void AnalyticsManager::LogFTUEGameComplete(const Tallowen::RummyBoard& board) {
  bool won = board.Winner() == board.Config().playerId;
  Send("FTUE_CompletedTutorialGame", {{"outcome", std::string(Outcome(won))}});
}

void AnalyticsManager::LogGameOver(const Tallowen::RummyBoard& board, bool, int) {
  // A tutorial game sends two events, the tutorial one first, so a caller that also calls
  // LogFTUEGameComplete would count the game twice.
  if (board.Config().type == Tallowen::GameType::Tutorial) LogFTUEGameComplete(board);
  bool won = board.Winner() == board.Config().playerId;
  // The leading blank belongs to this event's outcome alone.
  Send("Game_Over", {{"Variant", Name(board.Mode())},
                     {"difficulty", Name(board.Config().difficulty)},
                     {"outcome", won ? " Won" : " Lost"}});
}

void AnalyticsManager::LogReviewRequest(std::string_view, bool accepted) {
  Send("Review_Request", {{"result", accepted ? "Accept" : "Reject"}});
}

void AnalyticsManager::LogGoogleUser() {
  Send("GooglePlayUser");
}

void AnalyticsManager::LogSamsungUser() {
  Send("SamsungUser");
}

void AnalyticsManager::LogAmazonUser() {
  Send("AmazonUser");
}

void AnalyticsManager::LogFTUEReachedWelcome() {
  Send("FTUE_ReachedWelcome");
}

void AnalyticsManager::LogFTUECompletedWelcome(bool) {
  Send("FTUE_CompletedWelcome");
}

void AnalyticsManager::LogFTUEFirstTurnComplete() {
  Send("FTUE_CompletedFirstTurnCompletedWelcome");
}

void AnalyticsManager::LogFTUEFirstRoundComplete() {
  Send("FTUE_CompletedFirstRound");
}

void AnalyticsManager::LogFTUEReachedMainMenu() {
  Send("FTUE_ReachedMainMenu");
}

void AnalyticsManager::LogFTUEStartedTutorialGame() {
  Send("FTUE_StartedTutorialGame");
}

void AnalyticsManager::LogFTUECompletedTutorial() {
  Send("FTUE_CompletedTutorial");
}

void AnalyticsManager::LogPurchase(const Tallowen::PurchaseRecord& purchase) {
  AnalyticsManager* manager = Shared();
  if (manager == nullptr) return;
  // The slots keep the first three purchase ids and are not overwritten here: a fourth purchase
  // finds them all full. The same id bought twice takes two slots.
  for (std::string_view slot : {"AnalyticsManager.Purchase.1", "AnalyticsManager.Purchase.2",
                                "AnalyticsManager.Purchase.3"}) {
    if (!StorageManager::LocalValue(slot)) {
      StorageManager::SetLocalValue(slot, purchase.id);
      break;
    }
  }
  // Holds the latest purchase until the next one replaces it or LogSpentCredits clears it.
  StorageManager::SetLocalValue(kPreviousPurchaseKey, purchase.id);
  bool special = purchase.id.find("special") != std::string::npos;
  Send(special ? "Special_Offer" : "Purchase", {{"name", purchase.name}});
  // Revenue goes out only once InitializeAppsFlyer has raised the flag, and whether or not the
  // event above was handed over.
  if (!manager->logAppsFlyerEvents_) return;
  // Send's guard does not reach the attribution service, so a failure there is caught here and the
  // caller goes on undisturbed.
  try {
    if (manager->attribution_ == nullptr) throw std::runtime_error("no attribution service");
    bool offer = purchase.id.find("iap.special") != std::string::npos;
    manager->attribution_->SendEvent("af_revenue",
                                     {{"af_content_id", purchase.id},
                                      {"af_content_type", offer ? "Offer" : "Currency"},
                                      {"af_revenue", purchase.revenue},
                                      {"af_currency", purchase.currency}});
  } catch (const std::exception&) {
    Engine::Log::Info("Failed to log Apps Flyer purchase event.");
  }
}

void AnalyticsManager::LogStorePowerUpEvent(bool purchased, int amount) {
  Send("Store_Jokers", {{"result", std::string(StoreResult(purchased))}, {"amount", amount}});
}

void AnalyticsManager::LogSpecialOfferPresented(std::string_view skuId) {
  Send("Special_Offer_Presented", {{"offer", std::string(OfferClass(skuId))}});
}

void AnalyticsManager::LogSpecialOfferPurchased(std::string_view skuId, int minutesLeft) {
  Send("Special_Offer_Purchased",
       {{"offer", std::string(OfferClass(skuId))}, {"minutesLeft", minutesLeft}});
}

void AnalyticsManager::LogSpecialOfferExpired(std::string_view skuId) {
  Send("Special_Offer_Expired", {{"offer", std::string(OfferClass(skuId))}});
}

void AnalyticsManager::LogSpentCredits(std::string_view sku, int amount, std::string_view) {
  // The previous purchase is cleared only when the event was handed over, so after a failed send
  // the id stays for a later spending to clear. The third parameter is not sent.
  if (Send("Spent_Credits", {{"sku", std::string(sku)}, {"spent", amount}})) {
    StorageManager::SetLocalValue(kPreviousPurchaseKey, std::nullopt);
  }
}

void AnalyticsManager::LogContentUnlocked(Tallowen::UnlockType type) {
  // Expert is the one unlock reported as a difficulty; every other type goes out as a mode. Themes
  // share this event name through LogThemeUnlocked.
  Send("Unlocked_Content", {{"type", type == Tallowen::UnlockType::Expert ? "Difficulty" : "Mode"},
                            {"unlock", Name(type)}});
}

void AnalyticsManager::LogThemeUnlocked(std::string_view themeId) {
  Send("Unlocked_Content", {{"type", "Theme"}, {"unlock", std::string(themeId)}});
}

void AnalyticsManager::LogJokerEvents(bool used, bool storeDisplayed) {
  // A displayed store wins over a used joker: with both true only the store event goes out, and
  // with both false none does.
  if (storeDisplayed) {
    Send("Powerup_Joker_StoreDisplayed");
  } else if (used) {
    Send("Powerup_Joker_Used");
  }
}

void AnalyticsManager::LogLevelAchieved(int levelReached) {
  Send("Level_Reached", {{"level", levelReached}});
}

void AnalyticsManager::LogThemeStoreEvent(bool selected, bool purchased, std::string_view theme) {
  // A purchase reads Purchased whatever `selected` says. Buying or selecting also sends
  // Theme_Selected, ahead of the store event, while a dismissal sends the store event alone.
  std::string result = purchased ? "Purchased" : (selected ? "Selected" : "Dismissed");
  if (purchased || selected) LogThemeSelected(theme);
  Send("Store_Themes", {{"theme", std::string(theme)}, {"result", result}});
}

void AnalyticsManager::LogThemeSelected(std::string_view theme) {
  Send("Theme_Selected", {{"theme", std::string(theme)}});
}

void AnalyticsManager::LogReachedOnlineOptions() {
  Send("Online_ReachedOptions");
}

void AnalyticsManager::LogReachedOnlineLobby(int betLevel) {
  Send("Online_ReachedLobby", {{"betLevel", betLevel}});
}

void AnalyticsManager::LogOnlineGameCreated(bool isFriendly, Tallowen::GameMode variant) {
  // The mode goes as its number in this event alone.
  Send("Online_GameCreated",
       {{"type", std::string(GameKind(isFriendly))}, {"Variant", static_cast<int>(variant)}});
}

void AnalyticsManager::LogOnlineGameCancelled(bool isFriendly) {
  Send("Online_GameCancelled", {{"type", std::string(GameKind(isFriendly))}});
}

void AnalyticsManager::LogOnlineGameJoined(bool isFriendly) {
  Send("Online_GameJoined", {{"type", std::string(GameKind(isFriendly))}});
}

void AnalyticsManager::LogOnlineGameStarted(Tallowen::GameMode variant) {
  // The name here and the number in LogOnlineGameCreated stand for the same kind of value, so
  // matching the two events needs a translation.
  Send("Online_GameStarted", {{"Variant", Name(variant)}});
}

void AnalyticsManager::LogOnlineGameCompleted() {
  Send("Online_GameCompleted");
}

void AnalyticsManager::LogOnlineConnectionLost(Tallowen::OutcomeType outcome) {
  Send("Online_ConnectionLost", {{"outcome", Name(outcome)}});
}

void AnalyticsManager::LogOnlineJoinRoomFailed(std::int16_t returnCode) {
  // The braces allow a widening and reject a narrowing at compile time, so the signed 16-bit code
  // arrives unchanged, negatives included.
  Send("Online_JoinFailed", {{"returnCode", std::int32_t{returnCode}}});
}

void AnalyticsManager::LogCompletedRegistration(std::string_view service) {
  Send("User_Signup", {{"service", std::string(service)}});
}

// The challenge events differ in name alone and keep no state, so nothing here checks their order
// or stops a repeat.
void AnalyticsManager::LogChallengeStarted(std::string_view challengeName) {
  Send("Challenge_Started", {{"challengeName", std::string(challengeName)}});
}

void AnalyticsManager::LogChallengeExpired(std::string_view challengeName) {
  Send("Challenge_Expired", {{"challengeName", std::string(challengeName)}});
}

void AnalyticsManager::LogChallengeCompleted(std::string_view challengeName) {
  Send("Challenge_Completed", {{"challengeName", std::string(challengeName)}});
}

void AnalyticsManager::LogChallengeClaimed(std::string_view challengeName) {
  Send("Challenge_Claimed", {{"challengeName", std::string(challengeName)}});
}

void AnalyticsManager::LogInterstitialEvent(std::string_view provider, bool played) {
  // Both ad events use the same keys and words, so a change to one must be made in the other to
  // keep them comparable.
  Send("Ads_Interstitial",
       {{"adProvider", std::string(provider)}, {"status", played ? "Played" : "Skipped"}});
}

void AnalyticsManager::LogRewardedEvent(std::string_view provider, bool played) {
  Send("Ads_Rewarded",
       {{"adProvider", std::string(provider)}, {"status", played ? "Played" : "Skipped"}});
}
