#pragma once

#include <deque>
#include <functional>
#include <string>

#include "account/account_data_check.h"
#include "account/backend_sign_in.h"
#include "account/inventory_sync.h"
#include "account/playfab_manager.h"
#include "account/session_core.h"
#include "account/statistics_sync.h"
#include "account/weekly_leaderboard.h"

namespace Tallowen {

// The backend client's session behind `PlayFabManager`: it signs in, keeps the state, and runs the
// operations that need the session one at a time through a first-in first-out action queue. Its
// concerns live in small parts: the sign-in, the statistics and inventory synchronisation and the
// data checks.
class PlayFabSession final : public BackendSession {
 public:
  struct Settings {
    // The OpenID Connect connection of the Apple sign-in.
    std::string openIdConnection;
    // Which server the backend is ("local" for the accounts inside the game): an account belongs
    // to the server it was made on, and stored credentials go to no other.
    std::string server = "local";
    // Runs an action after the frame's writes are on disk; none runs it at once.
    std::function<void(std::function<void()>)> afterCommit;
  };

  PlayFabSession(Engine::BackendClient& client, BackendMerges& merges, Engine::Random& random,
                 FacebookSession* facebook, Settings settings);

  // Once a frame: the backend's answers, then the display name's wait.
  void Update();

  bool IsLoggedIn() const override;
  // Each runs the queue on when it has nothing to send, as the queue may hold what has.
  void UpdateInventory() override;
  void UpdateStatistics() override;
  void QueueInventoryUpdate() override { core_.Queue(PlayFabManager::Action::UpdateInventory); }
  void LoginWithFacebook() override { signIn_.LoginWithFacebook(); }
  void LoginWithApple(const std::string& identityToken) override {
    signIn_.LoginWithApple(identityToken);
  }
  void LoginEmailAccount(const std::string& email, const std::string& password,
                         bool logRegistration) override {
    signIn_.LoginEmailAccount(email, password, logRegistration);
  }
  void RegisterEmailAccount(const std::string& playerName, const std::string& email,
                            const std::string& password) override {
    signIn_.RegisterEmailAccount(playerName, email, password);
  }
  // Ends the backend session and empties the queue; calls already sent settle only what they
  // sent when they answer.
  void Logout() override;
  void SendEmailRecovery(const std::string& email) override { signIn_.SendEmailRecovery(email); }
  void UpdatePlayerName() override { signIn_.PopulateDisplayName(); }
  void DeletePlayerAccount(std::function<void(const std::string&)> done) override;
  std::string PlayerId() const override { return core_.playerId; }
  void SetPaidUserFlag() override { data_.SetPaidUserFlag(); }
  void RetrieveWeeklyLeaderboard() override { leaderboard_.Retrieve(); }
  void ClearWeeklyPrizes(std::function<void()> cleared) override {
    leaderboard_.Clear(std::move(cleared));
  }

  PlayFabManager::State CurrentState() const { return core_.state; }
  const std::deque<PlayFabManager::Action>& ActionQueue() const { return core_.queue; }

 private:
  void LaunchNextAction();
  // Starts one queued action; false when it sent nothing.
  bool Dispatch(PlayFabManager::Action action);

  SessionCore core_;
  StatisticsSync statistics_;
  InventorySync inventory_;
  AccountDataCheck data_;
  BackendSignIn signIn_;
  WeeklyLeaderboard leaderboard_;
  bool launching_ = false;
};

}  // namespace Tallowen
