#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

// What the command line asks of the program.
struct Options {
  std::optional<std::filesystem::path> dataDir;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  // The room server's address ("http://host:port" or "https://..."); none runs the rooms inside
  // the game.
  std::optional<std::string> server;
};

// The program should stop at once with this status (after --help, --version or a bad option);
// what it had to say is already printed.
struct ExitNow {
  int status = 0;
};

// Parses the command line. Help and the version go to standard output with status 0; a bad
// option prints the reason and the usage to standard error with status 2.
std::variant<Options, ExitNow> ParseOptions(int argc, const char* const* argv);

// Whether `url` is an http or https address that the room client can reach.
bool IsServerUrl(const std::string& url);

// "1280x720" into its two numbers; none unless both are whole numbers from 1 to 16384.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text);
