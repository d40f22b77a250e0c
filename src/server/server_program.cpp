/*
 * Turns the command line into options and runs the server from them until it stops.
 * ParseServerOptions yields either options or an exit code, and RunServer takes the options.
 * RunServer's order matters: the data folder is made and locked before the log and the accounts
 * database in it are used, and the accounts backend is ready before the port is opened. Failures
 * end in a nonzero code, reported on stderr until the log file is set and through the log after
 * that.
 */
#include "server/server_program.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/storage/data_folder_lock.h"
#include "server/room_server.h"

namespace Server {

namespace {

// An empty variable counts as unset. With neither variable the path is relative, so the folder
// lands in the working directory.
std::filesystem::path DefaultDataDir() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    return std::filesystem::path(data) / "tallowen-server";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "tallowen-server";
  }
  return "tallowen-server";
}

}  // namespace

// Splits at the last colon. "[::1]:7000" gives "::1" and 7000; "::1:7000" is refused, since
// without brackets the end of an IPv6 host is unclear. An empty host, as in ":7000", is refused
// too. The host itself is not checked further.
std::optional<std::pair<std::string, std::uint16_t>> ParseListenAddress(std::string_view text) {
  auto colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  std::string_view port = text.substr(colon + 1);
  if (host.front() == '[') {
    // Fewer than three characters would mean nothing between the brackets.
    if (host.size() < 3 || host.back() != ']') return std::nullopt;
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string_view::npos) {
    return std::nullopt;
  }
  // Wider than a port, so that 70000 is read whole and then refused by the range check instead of
  // wrapping.
  unsigned value = 0;
  auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  // The end check refuses trailing characters, as in "80x"; signs are refused as well, since
  // from_chars reads none for an unsigned value.
  if (port.empty() || error != std::errc() || end != port.data() + port.size() || value > 65535) {
    return std::nullopt;
  }
  return std::pair{std::string(host), static_cast<std::uint16_t>(value)};
}

std::variant<ServerOptions, int> ParseServerOptions(int argc, char** argv) {
  CLI::App app{"Tallowen's server: rooms for online games, and players' accounts.",
               "tallowen-server"};
  std::string listen(kDefaultListen);
  std::string dataDir;
  std::string certificate;
  std::string key;
  app.add_option("--listen", listen, "Address to listen on, HOST:PORT; port 0 picks a free one")
      ->type_name("HOST:PORT")
      ->capture_default_str();
  app.add_option("--data-dir", dataDir,
                 "Folder of the server's data (default $XDG_DATA_HOME/tallowen-server)")
      ->type_name("DIR");
  auto* certificateOption =
      app.add_option("--cert", certificate, "TLS certificate chain (PEM); needs --key")
          ->type_name("FILE")
          ->check(CLI::ExistingFile);
  auto* keyOption = app.add_option("--key", key, "TLS private key (PEM); needs --cert")
                        ->type_name("FILE")
                        ->check(CLI::ExistingFile);
  std::string sendmail;
  std::string config;
  std::string publicUrl;
  app.add_option("--sendmail", sendmail,
                 "Program that sends mail (called as PROGRAM -i -- ADDRESS, the mail on its "
                 "standard input); without it, passwords cannot be recovered")
      ->type_name("PROGRAM")
      ->check(CLI::ExistingFile);
  app.add_option("--config", config, "Remote settings and title data (JSON)")
      ->type_name("FILE")
      ->check(CLI::ExistingFile);
  app.add_option("--public-url", publicUrl,
                 "Address of this server as players reach it, for the links in mails "
                 "(default: made from --listen)")
      ->type_name("URL");
  // Each option requires the other, which keeps the both-or-neither rule of ServerSettings.
  certificateOption->needs(keyOption);
  keyOption->needs(certificateOption);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Asking for help also arrives here as a ParseError; exit prints the fitting text and returns
    // the code, which is 0 for help.
    return app.exit(error);
  }
  auto address = ParseListenAddress(listen);
  if (!address) {
    std::fprintf(stderr, "--listen wants HOST:PORT, not \"%s\"\n", listen.c_str());
    return 2;
  }
  ServerOptions options;
  options.host = address->first;
  options.port = address->second;
  options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  if (!certificate.empty()) options.certificateFile = certificate;
  if (!key.empty()) options.keyFile = key;
  // Resolved against the working directory at startup, so the stored path no longer depends on it.
  if (!sendmail.empty()) options.sendmailProgram = std::filesystem::absolute(sendmail);
  if (!config.empty()) options.configFile = config;
  while (!publicUrl.empty() && publicUrl.back() == '/') publicUrl.pop_back();
  options.publicUrl = publicUrl;
  return options;
}

int RunServer(const ServerOptions& options) {
  // With an error code the call does not throw, and a folder that already exists is no error.
  std::error_code made;
  std::filesystem::create_directories(options.dataDir, made);
  if (made) {
    std::fprintf(stderr, "Cannot make the data folder %s: %s\n", options.dataDir.c_str(),
                 made.message().c_str());
    return 1;
  }
  std::string refusal;
  // Kept in a local until RunServer returns, so the folder stays locked while the server runs.
  auto lock = Engine::DataFolderLock::Acquire(options.dataDir, refusal);
  if (!lock) {
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return 1;
  }
  Engine::Log::SetFile((options.dataDir / "server.log").string());
  // Declared before settings and server, so it outlives both, and with them the accounts backend
  // that is given it.
  Engine::SystemClock clock;
  ServerSettings settings;
  settings.host = options.host;
  settings.port = options.port;
  settings.certificateFile = options.certificateFile;
  settings.keyFile = options.keyFile;
  settings.stopOnSignals = true;
  AccountSettings accounts;
  accounts.databaseFile = options.dataDir / "accounts.sqlite";
  accounts.sendmailProgram = options.sendmailProgram;
  accounts.publicUrl = options.publicUrl;
  if (accounts.publicUrl.empty()) {
    bool v6 = options.host.find(':') != std::string::npos;
    accounts.publicUrl = std::string(options.certificateFile ? "https://" : "http://") +
                         (v6 ? "[" + options.host + "]" : options.host) + ":" +
                         std::to_string(options.port);
  }
  try {
    if (options.configFile) accounts.configuration = LoadBackendConfiguration(*options.configFile);
    settings.accounts = std::make_shared<AccountService>(std::move(accounts), clock);
  } catch (const std::exception& failure) {
    Engine::Log::Error("Cannot start the accounts backend: {}", failure.what());
    return 1;
  }
  // An optional lets construction, which listens at once, sit inside the try while the server
  // lives on after it.
  std::optional<RoomServer> server;
  try {
    server.emplace(settings);
  } catch (const std::exception& failure) {
    Engine::Log::Error("Cannot listen on {}:{}: {}", options.host, options.port, failure.what());
    return 1;
  }
  // Prints the address as bound, so that with port 0 the port picked is shown. The flush matters
  // when stdout is a pipe or file, where the line would otherwise wait in the buffer while Run
  // blocks.
  std::printf("Listening on %s\n", server->Address().c_str());
  std::fflush(stdout);
  Engine::Log::Info("Listening on {}{}", server->Address(),
                    options.certificateFile ? " (TLS)" : "");
  server->Run();
  Engine::Log::Info("Stopped");
  return 0;
}

}  // namespace Server
