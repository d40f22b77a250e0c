#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/base/clock.h"
#include "platform/services/backend_client_base.h"
#include "server/account_service.h"

namespace Server {

class LocalBackendClient;

// The accounts backend run inside the game: the server's own service on a file in the data
// folder, reached without a socket. The service opens, and calls run one after another, on a
// thread of the host's, so that no frame waits for a password hash or the disk.
class LocalBackendHost : public std::enable_shared_from_this<LocalBackendHost> {
 public:
  static constexpr const char* kFileName = "backend.sqlite";

  // The backend on kFileName in `dataFolder`, without mail or remote settings; `configuration`
  // gives its title data.
  static std::shared_ptr<LocalBackendHost> Open(const std::filesystem::path& dataFolder,
                                                const Engine::Clock& clock,
                                                BackendConfiguration configuration = {});
  LocalBackendHost(AccountSettings settings, const Engine::Clock& clock);
  ~LocalBackendHost();
  LocalBackendHost(const LocalBackendHost&) = delete;
  LocalBackendHost& operator=(const LocalBackendHost&) = delete;

  std::unique_ptr<LocalBackendClient> MakeClient();

 private:
  friend class LocalBackendClient;
  struct Job {
    AccountRequest request;
    std::function<void(AccountReply)> done;
  };

  void Post(Job job);
  void Work();

  AccountSettings settings_;
  const Engine::Clock& clock_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;   // guarded by mutex_
  bool stopping_ = false;  // guarded by mutex_
  std::thread worker_;
};

class LocalBackendClient final : public Engine::BackendClientBase {
 public:
  explicit LocalBackendClient(std::shared_ptr<LocalBackendHost> host) : host_(std::move(host)) {}

 protected:
  void Transport(Engine::BackendRequest request, Completion done) override;

 private:
  std::shared_ptr<LocalBackendHost> host_;
};

}  // namespace Server
