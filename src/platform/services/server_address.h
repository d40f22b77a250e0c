#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Where a client of our server connects, from an "http[s]://host[:port][/path]" URL.
struct ServerAddress {
  bool tls = false;
  std::string host;  // without brackets
  std::string port;
  std::string path;  // without a trailing slash

  // None when `url` is no http or https URL, or its port is out of range.
  static std::optional<ServerAddress> Parse(std::string_view url);
};

}  // namespace Engine
