#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>

#include "platform/base/clock.h"
#include "platform/services/backend_client.h"
#include "server/account_service.h"

namespace Testing {

// The server's accounts in this process, reached through a transport that loses requests and
// answers at random on a seed, and that can be stopped and started again on its file. A lost
// answer means the server did the work and the game never heard.
class FlakyBackend {
 public:
  struct Options {
    Server::BackendConfiguration configuration;
    std::uint64_t seed = 1;
  };

  FlakyBackend(std::filesystem::path databaseFile, const Engine::Clock& clock, Options options);
  ~FlakyBackend();
  FlakyBackend(const FlakyBackend&) = delete;
  FlakyBackend& operator=(const FlakyBackend&) = delete;

  // A client for ApplicationSettings::backend; it may outlive restarts of the server.
  std::unique_ptr<Engine::BackendClient> MakeClient();
  // Each request is lost before it arrives with the first chance, and each answer after the
  // server handled it with the second.
  void SetLosses(double requests, double answers);
  // The server stops (its sessions and data stay on the file) and starts again, with the
  // configuration given.
  void Restart(Server::BackendConfiguration configuration);
  void Restart();
  // A server that is down answers nothing.
  void SetDown(bool down);
  // Calls the server directly, losing nothing.
  Server::AccountReply Call(const Server::AccountRequest& request);
  int LostRequests() const;
  int LostAnswers() const;

 private:
  struct State;
  class Client;
  std::shared_ptr<State> state_;
};

}  // namespace Testing
