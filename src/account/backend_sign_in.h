#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "account/playfab_manager.h"

namespace Engine {
struct BackendLogin;
}

namespace Tallowen {

class FacebookSession;
class AccountDataCheck;
class StatisticsSync;
struct SessionCore;

// The logins and registration with their success and error paths, the change-of-user test, the
// player's display name and the recovery e-mail.
class BackendSignIn {
 public:
  BackendSignIn(SessionCore& core, AccountDataCheck& data, StatisticsSync& statistics,
                FacebookSession* facebook, std::string openIdConnection, std::string server)
      : core_(core),
        data_(data),
        statistics_(statistics),
        facebook_(facebook),
        openIdConnection_(std::move(openIdConnection)),
        server_(std::move(server)) {}

  static constexpr std::string_view kServerKey = "PlayFabManager.CurrentServer";

  void LoginWithFacebook();
  void LoginWithApple(const std::string& identityToken);
  void LoginEmailAccount(const std::string& email, const std::string& password,
                         bool logRegistration);
  void RegisterEmailAccount(const std::string& playerName, const std::string& email,
                            const std::string& password);
  // The queued forms, with the arguments kept when they were queued; false when nothing started.
  bool RunQueuedEmailLogin();
  bool RunQueuedRegistration();
  bool RunQueuedAppleLogin();
  void SendEmailRecovery(const std::string& email);

  // The display name waits for Ready and is sent on the frame after that; a name taken by another
  // player draws a new number.
  void PopulateDisplayName() { nameWanted_ = true; }
  void Update();
  // Forgets the queued arguments, a display name not yet sent, and the server of the account: after
  // a sign-out the player may sign in anywhere.
  void Forget();

  // "417-Mary-Jane" reads as "Mary-Jane": the name is all that follows the first "-".
  static std::string NameOfDisplayName(const std::string& displayName);
  // The number, "-" and the first word of `name`, with a blank and the first character of the
  // second word when there is one; blanks in a row are one. At most 25 UTF-16 units.
  static std::string DisplayNameFor(int number, const std::string& name);

 private:
  bool CanStart() const;
  void Begin(PlayFabManager::AccountType kind);
  void StartEmailLogin(const std::string& email, const std::string& password, bool logRegistration);
  void StartRegistration(const std::string& playerName, const std::string& email,
                         const std::string& password);
  void StartAppleLogin(const std::string& token);
  void Failed(std::string_view line, const std::string& message, bool raise);
  // Stored credentials (a start-up login) go only to the server their account was made on.
  bool RefusedElsewhere(std::string_view line, bool raise);
  void NoteServer();
  void ChangeOfUser(const std::string& email);
  void ChangeOfPlayer(const std::string& playerId);
  void RetrievePlayerName(std::string email, Engine::BackendLogin login);
  void HandleLoginSuccess(const Engine::BackendLogin& login);
  void HandleCreationSuccess(const Engine::BackendLogin& login);
  void NewAccountMerges();
  void SendDisplayName();

  SessionCore& core_;
  AccountDataCheck& data_;
  StatisticsSync& statistics_;
  FacebookSession* facebook_;
  std::string openIdConnection_;
  std::string server_;
  // The arguments of a login that arrived while another was authenticating. In memory only.
  std::string loginName_;
  std::string loginEmail_;
  std::string loginPassword_;
  bool loginLog_ = false;
  std::string loginToken_;
  bool nameWanted_ = false;
  bool nameFrameWaited_ = false;
};

}  // namespace Tallowen
