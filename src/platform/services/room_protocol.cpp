/*
 * Translates between the client's room types and the JSON texts of the protocol, and checks
 * requests against its bounds. The encoders build an object whose "op" names the request and pass
 * it through one dump function. Decoding goes the other way: the text is parsed, "op" selects the
 * message type, and small readers fetch each field as an optional. A required field that is
 * missing or of the wrong type makes the whole message none, so callers never see a half-filled
 * one. Nothing here keeps state between calls.
 */
#include "platform/services/room_protocol.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace Engine::RoomProtocol {

namespace {

using Json = nlohmann::ordered_json;

// Writes compact JSON without line breaks and leaves non-ASCII characters as UTF-8 rather than
// escaping them, which keeps texts short against the message size bound.
std::string Dump(const Json& json) {
  // Invalid UTF-8 in a caller's text is replaced rather than thrown on.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Properties(const std::map<std::string, std::string>& properties) {
  // Starts as an object because a default JSON value is null; an empty map must still be sent as
  // {}.
  Json json = Json::object();
  for (const auto& [key, value] : properties) json[key] = value;
  return json;
}

// None when the key is missing or the value is no integer; 3.0 counts as a floating-point number
// and is refused too.
std::optional<int> IntAt(const Json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || !it->is_number_integer()) return std::nullopt;
  // Read as 64 bits first, so that 3000000000 is refused instead of being narrowed to a different
  // int.
  auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

std::optional<std::string> TextAt(const Json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A missing key means no properties and gives an empty map. A value that is there but is no
// object, or holds anything but texts, gives none.
std::optional<std::map<std::string, std::string>> PropertiesAt(const Json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end()) return std::map<std::string, std::string>{};
  if (!it->is_object()) return std::nullopt;
  std::map<std::string, std::string> properties;
  for (const auto& [name, value] : it->items()) {
    if (!value.is_string()) return std::nullopt;
    properties[name] = value.get<std::string>();
  }
  return properties;
}

// Reads a player from an entry of the "players" array and also from a whole playerEntered message,
// which carries the same two fields beside its "op".
std::optional<RoomPlayer> PlayerFrom(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  auto actor = IntAt(json, "actor");
  auto nickname = TextAt(json, "nickname");
  if (!actor || !nickname) return std::nullopt;
  return RoomPlayer{*actor, *nickname};
}

std::optional<ServerMessage> DecodeJoined(const Json& json) {
  auto name = TextAt(json, "room");
  auto actor = IntAt(json, "actor");
  auto master = IntAt(json, "master");
  auto maxPlayers = IntAt(json, "maxPlayers");
  auto properties = PropertiesAt(json, "properties");
  auto players = json.find("players");
  if (!name || !actor || !master || !maxPlayers || !properties || players == json.end() ||
      !players->is_array()) {
    return std::nullopt;
  }
  Joined joined{Room{*name, *maxPlayers, *master, *properties, {}}, *actor};
  // Keeps the order in which the server lists the players. One malformed entry rejects the whole
  // message, so a room is never joined with a player missing from its list.
  for (const auto& entry : *players) {
    auto player = PlayerFrom(entry);
    if (!player) return std::nullopt;
    joined.room.players.push_back(*player);
  }
  return joined;
}

// Accepts 0 to 6. The upper limit is the last enumerator, so a code added after NameTaken has to
// replace it here or messages with the new code are rejected.
std::optional<RoomErrorCode> ErrorCodeFrom(const Json& json) {
  auto code = IntAt(json, "code");
  if (!code || *code < 0 || *code > static_cast<int>(RoomErrorCode::NameTaken)) {
    return std::nullopt;
  }
  return static_cast<RoomErrorCode>(*code);
}

std::optional<ServerMessage> DecodeRefused(const Json& json, Refused::Of of) {
  auto code = ErrorCodeFrom(json);
  if (!code) return std::nullopt;
  // The message text is optional: when it is missing or no text, the refusal still counts, with an
  // empty message.
  return Refused{of, *code, TextAt(json, "message").value_or("")};
}

std::optional<ServerMessage> DecodeEvent(const Json& json) {
  auto code = IntAt(json, "code");
  auto sender = IntAt(json, "sender");
  auto content = json.find("content");
  // The code must fit the byte it is stored in; 256 would otherwise turn into 0 and look like
  // another event.
  if (!code || *code < 0 || *code > 255 || !sender || content == json.end() ||
      !content->is_object()) {
    return std::nullopt;
  }
  Event event{static_cast<std::uint8_t>(*code), *sender, {}};
  for (const auto& [key, value] : content->items()) {
    if (value.is_string()) {
      event.content[key] = value.get<std::string>();
    } else if (value.is_number_integer()) {
      auto number = value.get<std::int64_t>();
      if (number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
      }
      event.content[key] = static_cast<std::int32_t>(number);
    } else {
      // Floating-point numbers, booleans, null and nested values have no place in EventValue, so
      // one of them rejects the whole event rather than dropping a key.
      return std::nullopt;
    }
  }
  return event;
}

// Fields that a message type does not use are ignored, while an unknown "op" gives none.
std::optional<ServerMessage> Decode(const Json& json) {
  auto op = TextAt(json, "op");
  if (!op) return std::nullopt;
  if (*op == "welcome") return Welcome{};
  if (*op == "joined") return DecodeJoined(json);
  if (*op == "joinRandomFailed") return DecodeRefused(json, Refused::Of::JoinRandom);
  if (*op == "createFailed") return DecodeRefused(json, Refused::Of::Create);
  if (*op == "joinFailed") return DecodeRefused(json, Refused::Of::Join);
  if (*op == "left") return Left{};
  if (*op == "playerEntered") {
    auto player = PlayerFrom(json);
    if (!player) return std::nullopt;
    return PlayerEntered{*player};
  }
  if (*op == "playerLeft") {
    auto actor = IntAt(json, "actor");
    auto master = IntAt(json, "master");
    if (!actor || !master) return std::nullopt;
    return PlayerLeft{*actor, *master};
  }
  if (*op == "event") return DecodeEvent(json);
  if (*op == "pong") return Pong{};
  if (*op == "error") {
    auto code = ErrorCodeFrom(json);
    if (!code) return std::nullopt;
    return Error{*code, TextAt(json, "message").value_or("")};
  }
  return std::nullopt;
}

}  // namespace

// Codes without a case of their own, kCloseNormal among them, count as a lost connection. For
// example 1001 gives ServerStopped and 1000 gives ConnectionLost.
DisconnectCause CauseOfClose(std::uint16_t code) {
  switch (code) {
    case kCloseGoingAway:
      return DisconnectCause::ServerStopped;
    case kCloseIdle:
      return DisconnectCause::Timeout;
    case kCloseTooBig:
    case kCloseRateLimited:
      return DisconnectCause::Dropped;
    default:
      return DisconnectCause::ConnectionLost;
  }
}

std::string EncodeHello(const ConnectSettings& settings) {
  // The JSON library turns a braced list of pairs that each begin with a text into an object; the
  // ordered type keeps the fields as written, "op" first.
  return Dump(
      {{"op", "hello"}, {"version", settings.gameVersion}, {"nickname", settings.nickname}});
}

std::string EncodeJoinRandom(const std::map<std::string, std::string>& filter, int maxPlayers) {
  return Dump(
      {{"op", "joinRandom"}, {"maxPlayers", maxPlayers}, {"properties", Properties(filter)}});
}

std::string EncodeCreate(const std::optional<std::string>& name, const RoomOptions& options) {
  Json json = {{"op", "create"}};
  // Without a name the field is left out altogether, which leaves the naming to the server.
  if (name) json["name"] = *name;
  json["visible"] = options.visible;
  json["maxPlayers"] = options.maxPlayers;
  json["properties"] = Properties(options.properties);
  json["lobbyProperties"] = options.lobbyProperties;
  return Dump(json);
}

std::string EncodeJoin(const std::string& name) {
  return Dump({{"op", "join"}, {"name", name}});
}

std::string EncodeLeave() {
  return Dump({{"op", "leave"}});
}

std::string EncodeEvent(std::uint8_t code, const EventContent& content) {
  Json values = Json::object();
  for (const auto& [key, value] : content) {
    // Visiting keeps the type of each value: a text becomes a JSON string and an integer a JSON
    // number, the two kinds that DecodeEvent accepts.
    std::visit([&values, &key](const auto& v) { values[key] = v; }, value);
  }
  return Dump({{"op", "event"}, {"code", code}, {"content", values}});
}

std::string EncodeKeepAlive() {
  return Dump({{"op", "ping"}});
}

// With 63 ASCII letters followed by a two-byte character the size is 65. Byte 64 is a continuation
// byte, so the cut moves back to 63 and drops the whole character instead of leaving half of it.
// Reading the byte at the cut is in range because the text is longer than the bound.
std::string NicknameToFit(std::string nickname) {
  if (nickname.size() <= kMaxNameBytes) return nickname;
  std::size_t end = kMaxNameBytes;
  // Back off continuation bytes (10xxxxxx) so the cut falls before a character's first byte.
  while (end > 0 && (static_cast<unsigned char>(nickname[end]) & 0xC0) == 0x80) --end;
  nickname.resize(end);
  return nickname;
}

// The game version must not be empty, but the nickname may be. Lengths are counted in bytes, so
// accented letters use up more than one.
bool WithinBounds(const ConnectSettings& settings) {
  return !settings.gameVersion.empty() && settings.gameVersion.size() <= kMaxVersionBytes &&
         settings.nickname.size() <= kMaxNameBytes;
}

// Serves both the filter of a random join and the properties of a new room. Keys must not be
// empty; values may be.
bool WithinBounds(const std::map<std::string, std::string>& properties) {
  if (properties.size() > kMaxProperties) return false;
  for (const auto& [key, value] : properties) {
    if (key.empty() || key.size() > kMaxPropertyBytes || value.size() > kMaxPropertyBytes) {
      return false;
    }
  }
  return true;
}

bool WithinBounds(const RoomOptions& options) {
  return options.maxPlayers >= kMinPlayers && options.maxPlayers <= kMaxPlayers &&
         WithinBounds(options.properties) && options.lobbyProperties.size() <= kMaxProperties;
}

bool NameWithinBounds(const std::string& name) {
  return !name.empty() && name.size() <= kMaxNameBytes;
}

std::optional<ServerMessage> DecodeServerMessage(std::string_view text) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  // Arrays and bare values are valid JSON but no message, and are refused before fields are looked
  // up by key.
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return Decode(json);
}

}  // namespace Engine::RoomProtocol
