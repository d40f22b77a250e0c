#pragma once

#include <string>
#include <string_view>

#include "core/shared_instance.h"
#include "rules/game_enums.h"

namespace Tallowen {

// The backend client's session, which publishes the pending changes. Nothing stands behind it
// until the backend client is built; without it no one is signed in and nothing is sent.
class BackendSession {
 public:
  virtual ~BackendSession() = default;
  virtual bool IsLoggedIn() const = 0;
  virtual void UpdateInventory() = 0;
  virtual void UpdateStatistics() = 0;
  // Appends the inventory publication to the action queue.
  virtual void QueueInventoryUpdate() = 0;
  virtual void LoginWithFacebook() = 0;
  virtual void LoginWithApple(const std::string& identityToken) = 0;
  virtual void LoginEmailAccount(const std::string& email, const std::string& password,
                                 bool logRegistration) = 0;
  virtual void RegisterEmailAccount(const std::string& playerName, const std::string& email,
                                    const std::string& password) = 0;
  virtual void Logout() = 0;
};

}  // namespace Tallowen

// The backend client. Here: the cache of changes that the backend has not received yet, in the
// application state's "playfab" map, which survives restarts so that a guest's or an offline
// player's changes go out after a later sign-in. Every writer saves the application state.
class PlayFabManager : public Tallowen::SharedInstance<PlayFabManager> {
 public:
  static constexpr std::string_view kStatistics = "Statistics";
  static constexpr std::string_view kReset = "Reset";
  static constexpr std::string_view kCurrencies = "Currencies";
  static constexpr std::string_view kUnlocks = "Unlocks";
  static constexpr std::string_view kStatisticsVersion = "Statistics.Version";
  static constexpr std::string_view kInventoryVersion = "Inventory.Version";
  static constexpr std::string_view kCoins = "CO";
  static constexpr std::string_view kChips = "CH";
  static constexpr std::string_view kJokers = "JK";

  explicit PlayFabManager(Tallowen::BackendSession* session = nullptr) : session_(session) {}

  static bool IsLoggedIn();

  static void PublishCurrencyUpdate(std::string_view code, int value, bool publishNow);
  static void PublishItemUnlock(Tallowen::UnlockType type, bool publishNow);
  // `playFabId` is the theme's backend item identifier.
  static void PublishThemeUnlock(std::string_view playFabId, bool publishNow);
  // A best hand or high score keeps the higher of the pending and the new value; any other
  // statistic adds up.
  static void PublishStatisticsUpdate(std::string_view name, int value, bool publishNow);
  static void PublishStatisticsReset(std::string_view name, int value, bool publishNow);
  static void ResetWeeklyStatistics();
  static void FixPendingExperience();
  static void ClearCurrencyCache();
  static void ClearStatisticsCache();
  static void PublishPendingEvents();

  // The sign-ins of the backend client; nothing happens while no client is connected.
  static void LoginWithFacebook();
  static void LoginWithApple(const std::string& identityToken);
  static void LoginEmailAccount(const std::string& email, const std::string& password,
                                bool logRegistration);
  static void RegisterEmailAccount(const std::string& playerName, const std::string& email,
                                   const std::string& password);
  static void Logout();

  static std::string CreateStatisticName(Tallowen::GameMode mode, Tallowen::Difficulty difficulty,
                                         Tallowen::StatisticType type);

 private:
  static void PublishItem(const std::string& item, bool publishNow);
  static Tallowen::BackendSession* Session();

  Tallowen::BackendSession* session_;
};
