#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Server {

using Properties = std::map<std::string, std::string>;

struct Hello {
  std::string version;
  std::string nickname;
};
struct JoinRandom {
  int maxPlayers = 0;
  Properties filter;
};
struct Create {
  std::optional<std::string> name;
  bool visible = true;
  int maxPlayers = 0;
  Properties properties;
  std::vector<std::string> lobbyProperties;
};
struct Join {
  std::string name;
};
struct Leave {};
struct RaiseEvent {
  std::uint8_t code = 0;
  std::string content;  // the content checked and written again as compact JSON
};
struct KeepAlive {};

using Request = std::variant<Hello, JoinRandom, Create, Join, Leave, RaiseEvent, KeepAlive>;

// A request, or why the text is none: `op` is the operation named when it could be read, so that
// the refusal can be the one that the client waits for.
struct ParsedRequest {
  std::optional<Request> request;
  std::string op;
  std::string error;
};

// Reads one message of a client. Never throws; anything outside the protocol or its bounds is
// an error.
ParsedRequest ParseRequest(std::string_view text);

}  // namespace Server
