#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/tournament_records.h"
#include "core/shared_instance.h"
#include "core/stored_date.h"
#include "platform/base/event.h"
#include "rules/game_enums.h"

namespace Tallowen {

// The backend client's session, which signs in and publishes the pending changes. Without one no
// one is signed in and nothing is sent. The calls below the logins answer neutrally in a session
// that does not serve them.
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
  virtual void SendEmailRecovery(const std::string& /*email*/) {}
  // Gives the backend the profile's current name as the player's display name.
  virtual void UpdatePlayerName() {}
  // `done` gets an empty text on success, else the backend's message.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): overrides keep the callback
  virtual void DeletePlayerAccount(std::function<void(const std::string&)> done) {
    if (done) done("Not signed in.");
  }
  // The backend identifier of the last session; empty before any.
  virtual std::string PlayerId() const { return {}; }
  // Tells the backend that the player has paid, when signed in.
  virtual void SetPaidUserFlag() {}
  // Reads the weekly board when Ready, else queues the read once.
  virtual void RetrieveWeeklyLeaderboard() {}
  // Asks the backend to remove the weekly result; `cleared` runs when it did.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): overrides keep the callback
  virtual void ClearWeeklyPrizes(std::function<void()> /*cleared*/) {}
};

}  // namespace Tallowen

// The backend client. Here: the cache of changes that the backend has not received yet, in the
// application state's "playfab" map, which survives restarts so that a guest's or an offline
// player's changes go out after a later sign-in. Every writer saves the application state.
class PlayFabManager : public Tallowen::SharedInstance<PlayFabManager> {
 public:
  enum class State : std::int32_t {
    Initial = 0,
    Authenticating = 1,  // a login or registration is in flight
    Loading = 2,         // a session call is in flight
    Ready = 3,
    Failed = 4  // the last login failed
  };
  // The kind of the current backend login.
  enum class AccountType : std::int32_t {
    None = -1,
    Facebook = 0,
    GameCenter = 1,
    Email = 2,
    Apple = 3
  };
  enum class Action : std::int32_t {
    RetrieveStats = 0,
    UpdateStats = 1,
    RetrieveInventory = 2,
    UpdateInventory = 3,
    GameCenterLogin = 4,
    FacebookLogin = 5,
    CreateEmailAccount = 6,
    LoginEmailAccount = 7,
    NotifySynchronized = 8,
    RetrieveLeaderboard = 9,
    LoginAppleSignIn = 10,
    // The read-only data check after a sign-in, queued behind the publications it must not pass.
    CheckReadOnlyData = 11
  };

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
  static void PublishPendingEvents();

  // The sign-ins of the backend client; nothing happens while no client is connected.
  static void LoginWithFacebook();
  static void LoginWithApple(const std::string& identityToken);
  static void LoginEmailAccount(const std::string& email, const std::string& password,
                                bool logRegistration);
  static void RegisterEmailAccount(const std::string& playerName, const std::string& email,
                                   const std::string& password);
  static void Logout();
  static void SendEmailRecovery(const std::string& email);
  static void UpdatePlayerName();
  // A first purchase: the server's paid status, when signed in; otherwise the next read-only
  // data check sends it.
  static void SetPaidUserFlag();
  // `done` (optional) gets an empty text once the account is gone, else the backend's message.
  static void DeletePlayerAccount(std::function<void(const std::string&)> done = {});
  // The session's backend player identifier: "None" without a client, the last one after Logout.
  static std::string PlayFabIdentifier();

  // The weekly tournament. The board is forgotten and read again; a toggle also switches the
  // stored view between "Friends" and "Global" (the read is of the global board either way).
  static constexpr std::string_view kWeeklyTypeKey = "Tournament.Weekly.Type";
  // The result last shown to the player, kept until the backend has removed it: a result that
  // comes back because removing it failed is not paid again.
  static constexpr std::string_view kPaidResultKey = "Tournament.PaidResult";
  static void RetrieveWeeklyLeaderboard();
  static void ToggleWeeklyLeaderboard();
  // Forgets the weekly result, which counts as paid until the backend has removed it.
  static void ClearWeeklyPrizes();
  // None without a result, or before the board has arrived.
  static const Tallowen::TournamentResult* WeeklyResult();
  static const Tallowen::TournamentDefinition* WeeklyTournament();
  static std::vector<Tallowen::TournamentPrizeRow> WeeklyTournamentPrizes();
  // The countdown to the week's end on the board that arrived; empty before one has.
  static std::string TimeLeftForWeeklyReset();
  // Set by the backend client's reads: a result text of "Weekly.Prize", which counts as rewarded
  // when it is the one remembered as paid (ignored when malformed); a new board; the prize table.
  static bool ReceiveWeeklyResult(const std::string& text);
  static void ReceiveWeeklyTournament(Tallowen::TournamentDefinition definition);
  static void SetWeeklyTournamentPrizes(std::vector<Tallowen::TournamentPrizeRow> rows);

  // Raised when the queue reaches the synchronisation point after a sign-in.
  static Engine::Event<>* PlayFabManagerSynchronized();
  // Raised with the backend's message when a login, registration or recovery e-mail failed.
  static Engine::Event<const std::string&>* PlayFabManagerLoginError();
  static Engine::Event<>* PlayFabManagerRecoverySent();
  static Engine::Event<>* PlayFabManagerTournamentDefinitionReceived();

  // Connects the session after construction (the session needs the manager's events).
  void Connect(Tallowen::BackendSession* session) { session_ = session; }
  // The clock of the weekly countdown.
  void SetClock(Tallowen::UtcClock clock) { clock_ = std::move(clock); }

  static std::string CreateStatisticName(Tallowen::GameMode mode, Tallowen::Difficulty difficulty,
                                         Tallowen::StatisticType type);

 private:
  static void PublishItem(const std::string& item, bool publishNow);
  static Tallowen::BackendSession* Session();

  Tallowen::BackendSession* session_;
  Engine::Event<> synchronized_;
  Engine::Event<const std::string&> loginError_;
  Engine::Event<> recoverySent_;
  Engine::Event<> tournamentDefinitionReceived_;
  std::optional<Tallowen::TournamentResult> weeklyResult_;
  std::optional<Tallowen::TournamentDefinition> weeklyTournament_;
  std::vector<Tallowen::TournamentPrizeRow> prizeTable_;
  Tallowen::UtcClock clock_ = [] { return std::chrono::system_clock::now(); };
};
