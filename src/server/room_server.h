#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/room_protocol.h"
#include "server/account_service.h"
#include "server/room_service.h"

namespace Server {

struct ServerSettings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0 picks a free one
  // Both or neither: with them, every connection is TLS.
  std::optional<std::filesystem::path> certificateFile;
  std::optional<std::filesystem::path> keyFile;
  std::size_t maxConnections = 10'000;
  std::size_t maxQueuedMessages = 256;  // per client; a client further behind is dropped
  double idleSeconds = Engine::RoomProtocol::kIdleSeconds;
  double handshakeSeconds = 10;
  double writeStallSeconds = 10;  // a client that takes no bytes for this long is dropped
  RateLimit rateLimit;
  bool stopOnSignals = false;  // SIGTERM and SIGINT stop the server cleanly
  // The accounts backend under /backend/ and /reset, served off the thread that relays the rooms;
  // none: those paths are not found.
  std::shared_ptr<AccountService> accounts;
  std::size_t accountThreads = 2;
};

// The room service on a port: HTTP with `GET /health`, the rooms as JSON texts over a WebSocket
// at /rooms, and the accounts backend's calls. The rooms run on one thread, the one that calls
// Run(); the backend's calls run on threads of their own.
class RoomServer {
 public:
  // Listens at once; throws std::runtime_error when it cannot (address taken, bad certificate).
  explicit RoomServer(const ServerSettings& settings);
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // "host:port" as bound, the port picked when 0 was asked for.
  std::string Address() const;
  std::uint16_t Port() const;

  // Serves until Stop(), then returns once every connection is closed (or after a short grace).
  void Run();
  // From any thread: closes every connection with "going away" and ends Run().
  void Stop();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Server
