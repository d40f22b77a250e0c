#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/backend_client.h"

namespace Engine {

// One call of the backend as it travels: POST /backend/<call> with a JSON object, and the session
// token when the call needs one.
struct BackendRequest {
  std::string call;
  std::string body;
  std::string token;
  bool carriesSecret = false;  // a password, a social token or the session token
};

struct BackendReply {
  int status = 0;  // the HTTP status; 0 when no answer came
  std::string body;
  std::string failure;  // why no answer came
};

// The client's half of the backend's calls over any transport: it builds the requests, holds the
// session token, and turns the answers into outcomes raised from Poll() on the main thread.
class BackendClientBase : public BackendClient {
 public:
  BackendClientBase();
  ~BackendClientBase() override;

  void RegisterEmail(const std::string& email, const std::string& password,
                     Callback<BackendLogin> done) override;
  void LoginEmail(const std::string& email, const std::string& password,
                  Callback<BackendLogin> done) override;
  void LoginSocial(const std::string& token, bool createAccount,
                   Callback<BackendLogin> done) override;
  void LoginOpenId(const std::string& idToken, const std::string& connectionId,
                   Callback<BackendLogin> done) override;
  void LinkSocial(const std::string& token, Callback<BackendDone> done) override;
  void Logout() override;
  void GetProfile(Callback<BackendProfile> done) override;
  void UpdateDisplayName(const std::string& displayName, Callback<BackendDone> done) override;
  void GetStatistics(Callback<BackendStatistics> done) override;
  void GetInventory(Callback<BackendInventory> done) override;
  void GetReadOnlyData(const std::vector<std::string>& keys, Callback<BackendData> done) override;
  void GetUserData(const std::vector<std::string>& keys, Callback<BackendData> done) override;
  void RemoveUserData(const std::vector<std::string>& keys, Callback<BackendData> done) override;
  void GetTitleData(const std::vector<std::string>& keys,
                    Callback<std::map<std::string, std::string>> done) override;
  void GetLeaderboardAroundPlayer(const std::string& statistic,
                                  Callback<BackendLeaderboard> done) override;
  void UpdatePlayerStatistics(const std::string& publicationId, const BackendStatistics& deltas,
                              Callback<std::string> done) override;
  void ResetPlayerStatistics(const std::string& publicationId, const BackendStatistics& values,
                             Callback<std::string> done) override;
  void UpdatePlayerItems(const std::string& publicationId, const std::vector<std::string>& items,
                         const std::map<std::string, std::int32_t>& currencyDeltas,
                         Callback<std::string> done) override;
  void SetPaidStatus(Callback<BackendDone> done) override;
  void DeleteUser(Callback<BackendDone> done) override;
  void ClearLeaderboardResults(Callback<BackendDone> done) override;
  void SendRecoveryEmail(const std::string& email, Callback<BackendDone> done) override;
  void GetRemoteSettings(Callback<BackendSettings> done) override;
  void Poll() override;
  bool HasSession() const override { return !token_.empty(); }

 protected:
  using Completion = std::function<void(BackendReply)>;
  // Sends the request; `done` runs exactly once, on any thread, also when the client is gone.
  virtual void Transport(BackendRequest request, Completion done) = 0;
  // Why this transport may not carry a secret, or none when it may.
  virtual std::optional<std::string> SecretRefusal() const { return std::nullopt; }

 private:
  using Handler = std::function<void(const BackendReply&)>;
  struct Inbox {
    std::mutex mutex;
    std::vector<std::pair<BackendReply, Handler>> ready;  // guarded by mutex
  };

  void Send(BackendRequest request, Handler handle);
  void SendSession(std::string call, std::string body, Handler handle);
  void Login(std::string call, std::string body, Callback<BackendLogin> done);
  void Function(const std::string& name, const std::string& arguments,
                const std::string& publicationId,
                std::function<void(const BackendOutcome<std::string>&)> done);
  // Takes a refusal of the held session to mean that it is over.
  void NoteRefusal(const BackendReply& reply, const std::string& tokenUsed);
  void Deliver(BackendReply reply, Handler handle);

  std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
  std::string token_;
  std::uint64_t sessionEpoch_ = 0;  // raised by Logout: sign-ins sent before it hold no session
  std::shared_ptr<int> life_ = std::make_shared<int>(0);  // tells Poll() that a callback ended us
};

}  // namespace Engine
