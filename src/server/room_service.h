#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/request.h"

namespace Server {

using ClientId = std::uint64_t;

// How many messages a client may send: a steady rate with a burst above it.
struct RateLimit {
  double perSecond = 20;
  double burst = 40;
};

// The rooms: who is connected, which rooms exist, who is in them, and the relaying of events.
// It knows nothing of sockets: messages come in as texts with the time, answers go out through
// the outlet. Single-threaded; the outlet must not call back into the service.
class RoomService {
 public:
  struct Outlet {
    std::function<void(ClientId, std::string)> send;
    // The service has let the client go for breaking a bound; end its connection with the code.
    std::function<void(ClientId, std::uint16_t)> drop;
  };

  explicit RoomService(Outlet outlet, RateLimit rateLimit = {});

  void Open(ClientId client, double now);
  void Receive(ClientId client, std::string_view text, double now);
  // The connection ended: the client leaves its room. Unknown clients are ignored.
  void Close(ClientId client);

  std::size_t ClientCount() const { return clients_.size(); }
  std::size_t RoomCount() const { return rooms_.size(); }

 private:
  struct RoomKey {
    std::string version;
    bool named = false;
    std::string name;
    auto operator<=>(const RoomKey&) const = default;
  };
  struct Member {
    int actor = 0;
    ClientId client = 0;
  };
  struct Room {
    bool visible = true;
    int maxPlayers = 0;
    Properties properties;
    std::vector<std::string> lobbyProperties;
    std::vector<Member> members;  // in order of joining
    int nextActor = 1;
    int masterActor = 0;
    std::uint64_t order = 0;  // creation order, for the oldest-first random join
    // Once every seat has been taken the game has begun: a seat freed later stays empty.
    bool filled = false;
  };
  struct Client {
    bool greeted = false;
    std::string version;
    std::string nickname;
    std::optional<RoomKey> room;
    int actor = 0;
    double tokens = 0;
    double refilledAt = 0;
  };

  bool TakeToken(Client& client, double now);
  void Handle(ClientId id, Client& client, Request request);
  void Refuse(ClientId id, const std::string& op, int code, const std::string& message);
  void OnHello(ClientId id, Client& client, Hello hello);
  void OnJoinRandom(ClientId id, Client& client, const JoinRandom& request);
  void OnCreate(ClientId id, Client& client, Create request);
  void OnJoin(ClientId id, Client& client, const Join& request);
  void OnEvent(const Client& client, const RaiseEvent& event);
  void Enter(ClientId id, Client& client, const RoomKey& key, Room& room);
  void LeaveRoom(ClientId id, Client& client);
  void UpdateOpenList(const RoomKey& key, const Room& room);
  std::string JoinedMessage(const RoomKey& key, const Room& room, int actor) const;

  Outlet outlet_;
  RateLimit rateLimit_;
  std::unordered_map<ClientId, Client> clients_;
  std::map<RoomKey, Room> rooms_;
  std::map<std::uint64_t, RoomKey> open_;  // visible rooms with a free seat, oldest first
  std::uint64_t nextOrder_ = 1;
};

}  // namespace Server
