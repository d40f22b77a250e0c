/*
 * Turns the command line into an Options value, or into an exit status when the program should
 * stop. CLI11 runs the validators while it parses, so window and server text has passed its check
 * before ParseOptions copies it over. The same two check functions are open to other callers.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>

#include "platform/services/websocket_room_client.h"

namespace {

constexpr int kLargestWindow = 16384;

// Reads one side of the size. from_chars stops at the first character that is no digit, so the end
// check turns away "720p"; a number too large for int comes back as an error.
std::optional<int> ParseSide(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < 1 || value > kLargestWindow) return std::nullopt;
  return value;
}

}  // namespace

// Splits at the first 'x': "1x2x3" leaves "2x3" as the height, which fails.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
  const std::size_t cross = text.find('x');
  if (cross == std::string::npos) return std::nullopt;
  const std::string_view all(text);
  // from_chars takes no sign and no spaces, so "+1x2" and " 1x2" fail as they should.
  auto width = ParseSide(all.substr(0, cross));
  auto height = ParseSide(all.substr(cross + 1));
  if (!width || !height) return std::nullopt;
  return std::pair{*width, *height};
}

// The answer is whatever Create accepts; the client made for the test is dropped at once.
bool IsServerUrl(const std::string& url) {
  return Engine::WebSocketRoomClient::Create(url) != nullptr;
}

std::variant<Options, ExitNow> ParseOptions(int argc, const char* const* argv) {
  CLI::App app{"Tallowen, a rummy card game.", "tallowen"};
  app.set_version_flag("--version", std::string("tallowen ") + TALLOWEN_VERSION);
  Options options;
  std::string dataDir;
  std::string window;
  app.add_option("--data-dir", dataDir, "Folder for saved games and settings")->type_name("DIR");
  app.add_option("--window", window, "Window size at start, in window units (default 1280x720)")
      ->type_name("WxH")
      ->check(CLI::Validator(
          [](std::string& text) {
            // CLI11 takes an empty string as a pass and other text as the reason for failure.
            return ParseWindowSize(text) ? std::string{} : "expected WIDTHxHEIGHT, as 1280x720";
          },
          ""));  // a description here would follow the type name in the usage
  app.add_flag("--fullscreen", options.fullscreen, "Start in full screen");
  std::string server;
  app.add_option("--server", server,
                 "Server for online games and accounts (http or https; certificates are verified)")
      ->type_name("URL")
      ->check(CLI::Validator(
          [](std::string& text) {
            return IsServerUrl(text) ? std::string{} : "expected http://HOST[:PORT] or https://...";
          },
          ""));
  // Help and version requests derive from ParseError, so their handlers must come first; otherwise
  // --help would end with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return ExitNow{0};
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << '\n';
    return ExitNow{0};
  } catch (const CLI::ParseError& failure) {
    std::cerr << "tallowen: " << failure.what() << "\n\n" << app.help();
    return ExitNow{2};
  }
  if (!dataDir.empty()) options.dataDir = dataDir;
  if (!server.empty()) options.server = server;
  // Without --window the text is empty, nothing parses, and the defaults in Options stay.
  if (auto size = ParseWindowSize(window)) {
    options.windowWidth = size->first;
    options.windowHeight = size->second;
  }
  return options;
}
