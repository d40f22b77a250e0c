#pragma once

#include <memory>
#include <string>
#include <thread>

#include "platform/base/clock.h"
#include "platform/services/websocket_room_client.h"
#include "server/local_room_client.h"
#include "server/room_server.h"

// Where the clients of a test meet: the in-process host, or a real server on loopback.
class RoomWorld {
 public:
  virtual ~RoomWorld() = default;
  virtual std::unique_ptr<Engine::RoomClient> MakeClient() = 0;
};

class LocalWorld final : public RoomWorld {
 public:
  std::unique_ptr<Engine::RoomClient> MakeClient() override { return host_->MakeClient(); }

 private:
  Engine::SystemClock clock_;
  std::shared_ptr<Server::LocalRoomHost> host_ = std::make_shared<Server::LocalRoomHost>(clock_);
};

// A server on its own thread, stopped and joined at the end.
class ServerWorld final : public RoomWorld {
 public:
  explicit ServerWorld(const Server::ServerSettings& settings = {})
      : server_(settings), thread_([this] { server_.Run(); }) {}
  ~ServerWorld() override { StopAndJoin(); }

  std::string Url() const { return "http://" + server_.Address(); }
  std::unique_ptr<Engine::RoomClient> MakeClient() override {
    return Engine::WebSocketRoomClient::Create(Url());
  }
  Server::RoomServer& Server() { return server_; }
  // Stops the server and waits for Run() to return.
  void StopAndJoin() {
    server_.Stop();
    if (thread_.joinable()) thread_.join();
  }

 private:
  Server::RoomServer server_;
  std::thread thread_;
};
