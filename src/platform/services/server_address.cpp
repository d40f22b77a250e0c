#include "platform/services/server_address.h"

#include <re2/re2.h>

namespace Engine {

std::optional<ServerAddress> ServerAddress::Parse(std::string_view url) {
  const RE2 pattern(
      R"(^(https?)://(\[[0-9A-Fa-f:.]+\]|[^/:?#\[\]@\s]+)(?::([0-9]{1,5}))?(/[^?#\s]*)?$)");
  std::string scheme;
  std::string host;
  std::string port;
  std::string path;
  if (!RE2::FullMatch(url, pattern, &scheme, &host, &port, &path)) return std::nullopt;
  ServerAddress address;
  address.tls = scheme == "https";
  address.host = host.front() == '[' ? host.substr(1, host.size() - 2) : host;
  address.port = port.empty() ? (address.tls ? "443" : "80") : port;
  // The pattern allows at most five digits, so stoi cannot overflow; 99999 gets this far and is
  // refused.
  if (std::stoi(address.port) > 65535) return std::nullopt;
  while (!path.empty() && path.back() == '/') path.pop_back();
  address.path = std::move(path);
  return address;
}

}  // namespace Engine
