#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

// Codes of a refused backend call. Transport and InsecureTransport are the client's own; the rest
// come from the server (docs/protocol.md).
enum class BackendErrorCode : int {
  Transport = 0,  // the server was not reached, or its answer was not understood
  BadRequest = 1000,
  InvalidCredentials = 1001,  // one code and one message for a wrong address or password
  EmailTaken = 1002,
  NotSignedIn = 1003,  // no session token, an expired one, or one the server does not know
  NotAllowed = 1004,   // the call names another player
  TooManyAttempts = 1005,
  OpenIdUnavailable = 1006,
  MailUnavailable = 1007,
  InvalidPassword = 1008,
  NameNotAvailable = 1009,
  UnknownCall = 1010,
  InsecureTransport = 1011,  // a password or token would have gone over plain HTTP
  LinkedAccountAlreadyClaimed = 1012,
  ServerError = 1013,
};

struct BackendError {
  BackendErrorCode code = BackendErrorCode::Transport;
  std::string message;  // fit to show after "Error: "
};

// A call's answer: its value, or why there is none.
template <class T>
using BackendOutcome = std::variant<T, BackendError>;

struct BackendDone {};

struct BackendLogin {
  std::string playerId;
  bool newlyCreated = false;  // the account was made by this call
};

struct BackendProfile {
  std::string playerId;
  std::string displayName;  // empty until one is set
};

using BackendStatistics = std::map<std::string, std::int32_t>;

struct BackendInventory {
  std::vector<std::string> items;  // in the order granted
  std::map<std::string, std::int32_t> currencies;
};

// Read-only data or user data: texts by key, and the version that each change raises by 1.
struct BackendData {
  std::map<std::string, std::string> values;
  std::int64_t version = 0;
};

// One entry of a leaderboard: `position` counts from 0.
struct BackendLeaderboardEntry {
  std::string playerId;
  std::string displayName;  // empty when the player has none
  std::int32_t value = 0;
  std::int32_t position = 0;
};

// A part of a leaderboard, and the moment at which the board starts again.
struct BackendLeaderboard {
  std::vector<BackendLeaderboardEntry> entries;
  std::chrono::system_clock::time_point nextReset;
};

// A remote setting as the server's configuration gives it; lists and objects arrive as their
// JSON text.
using BackendSetting = std::variant<bool, std::int64_t, double, std::string>;
using BackendSettings = std::map<std::string, BackendSetting>;

// The accounts backend as the game uses it. Calls return at once; each answer comes once, by its
// callback, raised only from Poll(), which the application calls once a frame on the main thread,
// and never within the call itself. A callback may make further calls or destroy the client.
//
// The three publishing calls take an identifier chosen by the caller: the server applies each
// identifier once per player and answers a repeat with the first answer, so a batch whose answer
// was lost may be sent again as it was.
class BackendClient {
 public:
  template <class T>
  using Callback = std::function<void(const BackendOutcome<T>&)>;

  virtual ~BackendClient() = default;

  // Sign-in. Each success starts a new session, replacing the one held.
  virtual void RegisterEmail(const std::string& email, const std::string& password,
                             Callback<BackendLogin> done) = 0;
  virtual void LoginEmail(const std::string& email, const std::string& password,
                          Callback<BackendLogin> done) = 0;
  // The social sign-in's secret token; with `createAccount` an unknown token makes an account.
  virtual void LoginSocial(const std::string& token, bool createAccount,
                           Callback<BackendLogin> done) = 0;
  // Always refused with OpenIdUnavailable: no provider is configured.
  virtual void LoginOpenId(const std::string& idToken, const std::string& connectionId,
                           Callback<BackendLogin> done) = 0;
  // Binds the social token to the signed-in account; LinkedAccountAlreadyClaimed when another
  // account holds it.
  virtual void LinkSocial(const std::string& token, Callback<BackendDone> done) = 0;
  // Forgets the session at once and ends it on the server. Calls already sent still answer.
  virtual void Logout() = 0;

  // The signed-in player's own data.
  virtual void GetProfile(Callback<BackendProfile> done) = 0;
  // At most 25 UTF-16 units; NameNotAvailable when another player has it.
  virtual void UpdateDisplayName(const std::string& displayName, Callback<BackendDone> done) = 0;
  virtual void GetStatistics(Callback<BackendStatistics> done) = 0;
  virtual void GetInventory(Callback<BackendInventory> done) = 0;
  // Empty `keys`: every key.
  virtual void GetReadOnlyData(const std::vector<std::string>& keys,
                               Callback<BackendData> done) = 0;
  virtual void GetUserData(const std::vector<std::string>& keys, Callback<BackendData> done) = 0;
  virtual void RemoveUserData(const std::vector<std::string>& keys, Callback<BackendData> done) = 0;
  virtual void GetTitleData(const std::vector<std::string>& keys,
                            Callback<std::map<std::string, std::string>> done) = 0;
  // The entries of the statistic's leaderboard around the player, as many as the server gives.
  virtual void GetLeaderboardAroundPlayer(const std::string& statistic,
                                          Callback<BackendLeaderboard> done) = 0;

  // The server functions. The version answered is the decimal text of the version after the call.
  // Statistic deltas add up, except those whose name holds "HighScore" or "BestHand", which keep
  // the higher value.
  virtual void UpdatePlayerStatistics(const std::string& publicationId,
                                      const BackendStatistics& deltas,
                                      Callback<std::string> done) = 0;
  virtual void ResetPlayerStatistics(const std::string& publicationId,
                                     const BackendStatistics& values,
                                     Callback<std::string> done) = 0;
  // Items are granted once; a balance never goes below 0.
  virtual void UpdatePlayerItems(const std::string& publicationId,
                                 const std::vector<std::string>& items,
                                 const std::map<std::string, std::int32_t>& currencyDeltas,
                                 Callback<std::string> done) = 0;
  virtual void SetPaidStatus(Callback<BackendDone> done) = 0;
  // Removes everything of the signed-in player's, and ends the session.
  virtual void DeleteUser(Callback<BackendDone> done) = 0;
  virtual void ClearLeaderboardResults(Callback<BackendDone> done) = 0;

  // Needs no session. MailUnavailable when the server has no way to send mail.
  virtual void SendRecoveryEmail(const std::string& email, Callback<BackendDone> done) = 0;
  virtual void GetRemoteSettings(Callback<BackendSettings> done) = 0;

  // Raises the answers that arrived since the last call.
  virtual void Poll() = 0;

  virtual bool HasSession() const = 0;
};

}  // namespace Engine
