#pragma once

#include <memory>
#include <unordered_map>

#include "platform/base/clock.h"
#include "platform/services/room_client_base.h"
#include "server/room_service.h"

namespace Server {

class LocalRoomClient;

// The room service run inside the game: the server's own rooms, reached without a socket. Only
// the clients made on one host meet; the game makes a host of its own, so a random search there
// finds no one.
class LocalRoomHost : public std::enable_shared_from_this<LocalRoomHost> {
 public:
  explicit LocalRoomHost(const Engine::Clock& clock);

  std::unique_ptr<LocalRoomClient> MakeClient();
  std::size_t RoomCount() const { return service_.RoomCount(); }

 private:
  friend class LocalRoomClient;
  struct Attached {
    LocalRoomClient* client;  // not owned: a client detaches itself before it goes
    std::uint64_t connection;
  };

  ClientId Attach(LocalRoomClient& client, std::uint64_t connection);
  void Detach(ClientId id);
  void Receive(ClientId id, std::string_view text);
  void Deliver(ClientId id, std::string text);
  void Drop(ClientId id, std::uint16_t code);

  const Engine::Clock& clock_;
  RoomService service_;
  std::unordered_map<ClientId, Attached> attached_;
  ClientId nextId_ = 1;
};

class LocalRoomClient final : public Engine::RoomClientBase {
 public:
  explicit LocalRoomClient(std::shared_ptr<LocalRoomHost> host) : host_(std::move(host)) {}
  ~LocalRoomClient() override;

 protected:
  bool OpenTransport(std::uint64_t connection) override;
  void SendText(std::string text) override;
  void CloseTransport() override;

 private:
  friend class LocalRoomHost;

  std::shared_ptr<LocalRoomHost> host_;
  std::optional<ClientId> id_;
};

}  // namespace Server
