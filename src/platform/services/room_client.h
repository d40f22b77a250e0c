#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/event.h"

namespace Engine {

// One value of an event's content: a text or a 32-bit signed integer.
using EventValue = std::variant<std::string, std::int32_t>;
// An event's content: values under text keys.
using EventContent = std::map<std::string, EventValue>;

// Why a connection ended.
enum class DisconnectCause {
  ClientRequest,   // Disconnect() was called
  ConnectFailed,   // the server could not be reached, or TLS or the handshake failed
  ServerFull,      // the server refused the connection: it holds as many as it may
  ConnectionLost,  // the connection broke
  ServerStopped,   // the server is shutting down
  Timeout,         // no sign of life within the keep-alive time, on either side
  Dropped,         // the server dropped this client for breaking a bound (rate, size, queue)
};

// Codes of a refused room operation. 0 is a refusal by the client itself, before anything was sent.
enum class RoomErrorCode : int {
  RefusedAtOnce = 0,
  BadRequest = 1,
  NotAllowed = 2,
  NoRandomRoom = 3,
  RoomFull = 4,
  RoomNotFound = 5,
  NameTaken = 6,
};

struct RoomPlayer {
  int actor = 0;  // the player's number in the room, from 1 in order of joining
  std::string nickname;
};

struct RoomOptions {
  bool visible = true;  // found by random joins
  int maxPlayers = 2;
  std::map<std::string, std::string> properties;
  std::vector<std::string> lobbyProperties;  // the properties that random joins may filter on
};

struct Room {
  std::string name;
  int maxPlayers = 0;
  int masterActor = 0;  // the master client: the creator, then the oldest remaining player
  std::map<std::string, std::string> properties;
  std::vector<RoomPlayer> players;  // in order of joining
};

struct ConnectSettings {
  std::string gameVersion;  // only clients of the same version meet
  std::string nickname;
  // How long the connection is kept alive while the application stops calling Poll() (sent to
  // the background); after that the server drops it.
  double backgroundKeepAliveSeconds = 30;
};

// The room service as the game uses it. Every call returns at once; false means refused at once
// (nothing was sent). Answers come as events, raised only from Poll(), which the application calls
// once a frame on the main thread. A handler may call any operation, or destroy the client.
class RoomClient {
 public:
  enum class State { Disconnected, Connecting, Lobby, Joining, InRoom, Leaving, Disconnecting };

  virtual ~RoomClient() = default;

  // Lobby reached: ConnectedToMaster. Failure: Disconnected.
  virtual bool Connect(const ConnectSettings& settings) = 0;
  // Any state but Disconnected. Answer: Disconnected(ClientRequest).
  virtual bool Disconnect() = 0;
  // In the lobby: joins the oldest open visible room of `maxPlayers` whose lobby properties
  // include every one of `filter` with the same value. Answer: JoinedRoom or JoinRandomFailed.
  virtual bool JoinRandomRoom(const std::map<std::string, std::string>& filter, int maxPlayers) = 0;
  // In the lobby: creates a room and joins it as its master; without a name the server names it.
  // Answer: JoinedRoom or CreateRoomFailed (NameTaken, BadRequest).
  virtual bool CreateRoom(const std::optional<std::string>& name, const RoomOptions& options) = 0;
  // In the lobby: joins the named room, visible or not. Answer: JoinedRoom or JoinRoomFailed
  // (RoomNotFound, RoomFull).
  virtual bool JoinRoom(const std::string& name) = 0;
  // In a room. Answer: LeftRoom, back in the lobby.
  virtual bool LeaveRoom() = 0;
  // In a room: sends the event reliably, in order, to the other players of the room.
  virtual bool RaiseEvent(std::uint8_t code, const EventContent& content) = 0;

  // Raises the answers that arrived since the last call.
  virtual void Poll() = 0;

  State CurrentState() const { return state_; }
  bool InLobby() const { return state_ == State::Lobby; }
  // The room joined, while in it.
  const std::optional<Room>& CurrentRoom() const { return room_; }
  int LocalActor() const { return localActor_; }
  bool IsMasterClient() const { return room_ && room_->masterActor == localActor_; }
  int PlayerCount() const { return room_ ? static_cast<int>(room_->players.size()) : 0; }

  Event<> ConnectedToMaster;
  Event<DisconnectCause> Disconnected;
  Event<RoomErrorCode, std::string> CreateRoomFailed;
  Event<RoomErrorCode, std::string> JoinRoomFailed;
  Event<RoomErrorCode, std::string> JoinRandomFailed;
  Event<> JoinedRoom;
  Event<> LeftRoom;
  Event<const RoomPlayer&> PlayerEntered;
  Event<const RoomPlayer&> PlayerLeft;
  // code, sender's actor, content
  Event<std::uint8_t, int, const EventContent&> EventReceived;

 protected:
  State state_ = State::Disconnected;
  std::optional<Room> room_;
  int localActor_ = 0;
};

}  // namespace Engine
