#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/clock.h"

namespace Server {

// What the operator's configuration file gives: the remote settings as a JSON object's text, and
// the title data as texts by key.
struct BackendConfiguration {
  std::string settingsJson = "{}";
  std::map<std::string, std::string> titleData;
};

// Reads the file of --config (docs/backend-config.example.json). Throws std::runtime_error with
// the reason when it cannot be read or is not of that form.
BackendConfiguration LoadBackendConfiguration(const std::filesystem::path& file);

struct AccountSettings {
  std::filesystem::path databaseFile;
  // The program that sends mail, run without a shell; none: password recovery is refused.
  std::optional<std::filesystem::path> sendmailProgram;
  std::string publicUrl = "http://127.0.0.1:7341";  // where the reset link points
  BackendConfiguration configuration;
  double sessionSeconds = 24 * 3600;
  double resetLinkSeconds = 3600;
  double mailSeconds = 30;  // the mail program is ended when it takes longer
  // Sign-in, registration, recovery and reset attempts in a sliding window.
  int attemptsPerPeer = 30;
  int attemptsPerEmail = 10;
  double attemptWindowSeconds = 600;
  // Tests only: the password hash at its least cost, so that a test run stays quick.
  bool cheapPasswordHashing = false;
};

struct AccountRequest {
  std::string call;  // the path below /backend/
  std::string body;  // a JSON object
  std::string token;
  std::string peer;  // who sent it, for the attempt limits
};

struct AccountReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

// The accounts backend on one SQLite file: every call of docs/protocol.md, each acting only on
// the player whose session token it carries. Safe to call from several threads at once; password
// hashing and the mail program run on the calling thread, outside the lock on the database.
class AccountService {
 public:
  // Opens or makes the database; throws when it cannot.
  AccountService(AccountSettings settings, const Engine::Clock& clock);
  ~AccountService();
  AccountService(const AccountService&) = delete;
  AccountService& operator=(const AccountService&) = delete;

  AccountReply Handle(const AccountRequest& request);
  // The plain page behind the reset link: GET shows the form, POST sets the new password.
  AccountReply ResetPage(bool post, std::string_view query, std::string_view body,
                         const std::string& peer);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Server
