#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace Server {

inline constexpr std::string_view kDefaultListen = "127.0.0.1:7341";

struct ServerOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 7341;
  std::filesystem::path dataDir;
  std::optional<std::filesystem::path> certificateFile;
  std::optional<std::filesystem::path> keyFile;
  std::optional<std::filesystem::path> sendmailProgram;
  std::optional<std::filesystem::path> configFile;
  std::string publicUrl;  // empty: made from the listening address
};

// "HOST:PORT", with an IPv6 host in brackets ("[::1]:0"). None when it is not that.
std::optional<std::pair<std::string, std::uint16_t>> ParseListenAddress(std::string_view text);

// The options of tallowen-server, or the exit status when the program should stop at once (help,
// a bad option).
std::variant<ServerOptions, int> ParseServerOptions(int argc, char** argv);

// Serves until SIGTERM or SIGINT; the exit status.
int RunServer(const ServerOptions& options);

}  // namespace Server
