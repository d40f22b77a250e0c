#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/room_client.h"

// The rooms protocol: JSON texts, one a WebSocket message (docs/protocol.md). The bounds and codes
// here are shared by the server and its clients; the encoders and the decoder are the client's.
namespace Engine::RoomProtocol {

inline constexpr std::string_view kRoomsPath = "/rooms";
inline constexpr std::string_view kHealthPath = "/health";

inline constexpr std::size_t kMaxMessageBytes = std::size_t{16} * 1024;
inline constexpr std::size_t kMaxNameBytes = 64;  // room names and nicknames, in UTF-8 bytes
inline constexpr std::size_t kMaxVersionBytes = 32;
inline constexpr std::size_t kMaxProperties = 8;
inline constexpr std::size_t kMaxPropertyBytes = 64;  // property keys and values
inline constexpr std::size_t kMaxEventKeys = 64;
inline constexpr std::size_t kMaxEventKeyBytes = 64;
inline constexpr int kMinPlayers = 2;
inline constexpr int kMaxPlayers = 4;
// The client sends a keep-alive this often; the server drops a client silent for kIdleSeconds.
inline constexpr double kKeepAliveSeconds = 10;
inline constexpr double kIdleSeconds = 45;

// WebSocket close codes that the server gives when it ends a connection.
inline constexpr std::uint16_t kCloseNormal = 1000;
inline constexpr std::uint16_t kCloseGoingAway = 1001;  // the server stops
inline constexpr std::uint16_t kCloseTooBig = 1009;
inline constexpr std::uint16_t kCloseIdle = 4001;
inline constexpr std::uint16_t kCloseRateLimited = 4003;

DisconnectCause CauseOfClose(std::uint16_t code);

std::string EncodeHello(const ConnectSettings& settings);
std::string EncodeJoinRandom(const std::map<std::string, std::string>& filter, int maxPlayers);
std::string EncodeCreate(const std::optional<std::string>& name, const RoomOptions& options);
std::string EncodeJoin(const std::string& name);
std::string EncodeLeave();
std::string EncodeEvent(std::uint8_t code, const EventContent& content);
std::string EncodeKeepAlive();

// Whether a request stays within the bounds above, so that the client refuses at once what the
// server would refuse.
bool WithinBounds(const ConnectSettings& settings);
bool WithinBounds(const std::map<std::string, std::string>& properties);
bool WithinBounds(const RoomOptions& options);
bool NameWithinBounds(const std::string& name);
// The nickname cut to the server's bound at a whole character, as it is only shown.
std::string NicknameToFit(std::string nickname);

// Messages of the server.
struct Welcome {};
struct Joined {
  Room room;
  int actor = 0;
};
struct Refused {
  enum class Of { JoinRandom, Create, Join } of;
  RoomErrorCode code;
  std::string message;
};
struct Left {};
struct PlayerEntered {
  RoomPlayer player;
};
struct PlayerLeft {
  int actor = 0;
  int masterActor = 0;
};
struct Event {
  std::uint8_t code = 0;
  int sender = 0;
  EventContent content;
};
struct Pong {};
struct Error {
  RoomErrorCode code;
  std::string message;
};
using ServerMessage =
    std::variant<Welcome, Joined, Refused, Left, PlayerEntered, PlayerLeft, Event, Pong, Error>;

// None when the text is no message of the protocol.
std::optional<ServerMessage> DecodeServerMessage(std::string_view text);

}  // namespace Engine::RoomProtocol
