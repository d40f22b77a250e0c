/*
 * Turns one client message into a typed request or an error text. ParseRequest checks size, JSON
 * syntax, depth and the operation's name, then RequestOf picks the reader for that operation. The
 * readers throw Refusal at the first bad member, and ParseRequest catches it, so no refusal leaves
 * it as an exception.
 */
#include "server/request.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/services/room_protocol.h"

namespace Server {

namespace {

namespace Protocol = Engine::RoomProtocol;
using Json = nlohmann::json;

// Requests are flat: an object whose members hold at most one further object or array of scalars.
constexpr int kMaxDepth = 1;

// Thrown by the readers below and caught in ParseRequest, whose caller gets the message as the
// error.
struct Refusal {
  std::string message;
};

// Stands for a missing member, so an absent key and an explicit null are treated alike.
const Json kAbsent;

const Json& Member(const Json& json, const char* key) {
  auto it = json.find(key);
  return it == json.end() ? kAbsent : *it;
}

// The limit counts bytes, not characters. An empty text passes, so callers that need content test
// for it themselves.
std::string Text(const Json& json, const char* key, std::size_t maxBytes, bool required = true) {
  const Json& value = Member(json, key);
  if (value.is_null() && !required) return {};
  if (!value.is_string()) throw Refusal{std::string("\"") + key + "\" must be a text"};
  auto text = value.get<std::string>();
  if (text.size() > maxBytes) throw Refusal{std::string("\"") + key + "\" is too long"};
  return text;
}

int MaxPlayers(const Json& json) {
  const Json& value = Member(json, "maxPlayers");
  if (!value.is_number_integer()) throw Refusal{"\"maxPlayers\" must be a whole number"};
  // Compared as 64 bits before the cast to int, so a large number is refused instead of being cut
  // down into the range.
  auto count = value.get<std::int64_t>();
  if (count < Protocol::kMinPlayers || count > Protocol::kMaxPlayers) {
    throw Refusal{"\"maxPlayers\" is out of range"};
  }
  return static_cast<int>(count);
}

Properties PropertiesOf(const Json& json, const char* key) {
  const Json& value = Member(json, key);
  if (value.is_null()) return {};
  if (!value.is_object() || value.size() > Protocol::kMaxProperties) {
    throw Refusal{std::string("\"") + key + "\" must be an object of at most 8 texts"};
  }
  Properties properties;
  for (const auto& [name, text] : value.items()) {
    // Names may not be empty, but values may; both have the same byte limit.
    if (name.empty() || name.size() > Protocol::kMaxPropertyBytes || !text.is_string() ||
        text.get_ref<const std::string&>().size() > Protocol::kMaxPropertyBytes) {
      throw Refusal{std::string("bad property in \"") + key + "\""};
    }
    properties[name] = text.get<std::string>();
  }
  return properties;
}

std::vector<std::string> LobbyProperties(const Json& json) {
  const Json& value = Member(json, "lobbyProperties");
  if (value.is_null()) return {};
  if (!value.is_array() || value.size() > Protocol::kMaxProperties) {
    throw Refusal{"\"lobbyProperties\" must be a list of at most 8 texts"};
  }
  std::vector<std::string> names;
  for (const auto& name : value) {
    if (!name.is_string() ||
        name.get_ref<const std::string&>().size() > Protocol::kMaxPropertyBytes) {
      throw Refusal{"bad name in \"lobbyProperties\""};
    }
    names.push_back(name.get<std::string>());
  }
  return names;
}

std::string RoomName(const Json& json) {
  auto name = Text(json, "name", Protocol::kMaxNameBytes);
  if (name.empty()) throw Refusal{"\"name\" is empty"};
  return name;
}

RaiseEvent EventOf(const Json& json) {
  const Json& code = Member(json, "code");
  // A fraction such as 1.0 is no integer to the parser and is refused too.
  if (!code.is_number_integer() || code.get<std::int64_t>() < 0 || code.get<std::int64_t>() > 255) {
    throw Refusal{"\"code\" must be a whole number from 0 to 255"};
  }
  const Json& content = Member(json, "content");
  if (!content.is_object() || content.size() > Protocol::kMaxEventKeys) {
    throw Refusal{"\"content\" must be an object of at most 64 values"};
  }
  for (const auto& [key, value] : content.items()) {
    if (key.size() > Protocol::kMaxEventKeyBytes) throw Refusal{"a key of \"content\" is too long"};
    if (value.is_string()) continue;
    // Booleans, nulls, fractions and nested values all leave this false and are refused.
    bool inRange = value.is_number_integer() &&
                   value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                   value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    // Unsigned values above the signed range read as negative above, so test them apart.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()) {
      inRange = false;
    }
    if (!inRange) throw Refusal{"values of \"content\" are texts or 32-bit whole numbers"};
  }
  return RaiseEvent{static_cast<std::uint8_t>(code.get<std::int64_t>()), content.dump()};
}

Request RequestOf(const std::string& op, const Json& json) {
  if (op == "hello") {
    auto version = Text(json, "version", Protocol::kMaxVersionBytes);
    if (version.empty()) throw Refusal{"\"version\" is empty"};
    return Hello{version, Text(json, "nickname", Protocol::kMaxNameBytes)};
  }
  if (op == "joinRandom") return JoinRandom{MaxPlayers(json), PropertiesOf(json, "properties")};
  if (op == "create") {
    Create create;
    // Without a name the optional stays empty; a name that is given must not be an empty text.
    if (!Member(json, "name").is_null()) create.name = RoomName(json);
    const Json& visible = Member(json, "visible");
    if (!visible.is_null() && !visible.is_boolean())
      throw Refusal{"\"visible\" must be true or false"};
    // A room is visible unless the client says otherwise.
    create.visible = visible.is_null() || visible.get<bool>();
    create.maxPlayers = MaxPlayers(json);
    create.properties = PropertiesOf(json, "properties");
    create.lobbyProperties = LobbyProperties(json);
    return create;
  }
  if (op == "join") return Join{RoomName(json)};
  if (op == "leave") return Leave{};
  if (op == "event") return EventOf(json);
  if (op == "ping") return KeepAlive{};
  throw Refusal{"unknown \"op\""};
}

}  // namespace

ParsedRequest ParseRequest(std::string_view text) {
  ParsedRequest parsed;
  // Tested before parsing, so that an oversized text costs no parsing work.
  if (text.size() > Protocol::kMaxMessageBytes) {
    parsed.error = "message too large";
    return parsed;
  }
  bool tooDeep = false;
  Json json = Json::parse(
      text,
      [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        // The outermost object has depth 0. {"content":{"a":1}} reaches depth 1 and passes, while
        // the list in {"content":{"a":[1]}} starts at depth 2 and is refused.
        if ((event == Json::parse_event_t::object_start ||
             event == Json::parse_event_t::array_start) &&
            depth > kMaxDepth) {
          tooDeep = true;
        }
        return !tooDeep;
      },
      false);
  if (json.is_discarded() || tooDeep) {
    parsed.error = tooDeep ? "too deeply nested" : "not JSON";
    return parsed;
  }
  if (!json.is_object()) {
    parsed.error = "not an object";
    return parsed;
  }
  const Json& op = Member(json, "op");
  if (!op.is_string()) {
    parsed.error = "\"op\" must be a text";
    return parsed;
  }
  // Stored before the members are read, so that a refusal from RequestOf still names its
  // operation.
  parsed.op = op.get<std::string>();
  try {
    parsed.request = RequestOf(parsed.op, json);
  } catch (const Refusal& refusal) {
    parsed.error = refusal.message;
  }
  return parsed;
}

}  // namespace Server
