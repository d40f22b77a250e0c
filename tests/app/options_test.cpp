/*
 * Feeds argument lists to the option parser and checks what it returns: either the parsed options
 * or a request to exit with a status. Help and version print to standard output and stop with 0,
 * bad input stops with 2, and window sizes are also tested directly through their own parser.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts the program's name first, as argv has it, so the tests list only the options themselves.
std::variant<Options, ExitNow> Parse(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "tallowen");
  return ParseOptions(static_cast<int>(arguments.size()), arguments.data());
}

// -1 stands for options that were accepted, so it cannot be mistaken for the statuses 0 and 2
// expected here.
int ExitStatus(const std::variant<Options, ExitNow>& parsed) {
  return std::holds_alternative<ExitNow>(parsed) ? std::get<ExitNow>(parsed).status : -1;
}

TEST(Options, DefaultsAndEveryOption) {
  // std::get throws if the parser asked to exit instead, which fails the test.
  const Options defaults = std::get<Options>(Parse({}));
  EXPECT_EQ(defaults.windowWidth, 1280);
  EXPECT_EQ(defaults.windowHeight, 720);
  EXPECT_FALSE(defaults.fullscreen);
  EXPECT_FALSE(defaults.dataDir);
  EXPECT_FALSE(defaults.server);

  const Options given =
      std::get<Options>(Parse({"--data-dir", "/tmp/t", "--window", "800x600", "--fullscreen"}));
  EXPECT_EQ(given.dataDir, std::filesystem::path("/tmp/t"));
  EXPECT_EQ(given.windowWidth, 800);
  EXPECT_EQ(given.windowHeight, 600);
  EXPECT_TRUE(given.fullscreen);

  for (const char* url :
       {"http://127.0.0.1:7341", "https://rooms.example.com", "https://[::1]:443/x"}) {
    EXPECT_EQ(std::get<Options>(Parse({"--server", url})).server, url);
  }
}

TEST(Options, HelpAndVersionStopWithZeroAndBadOptionsWithTwo) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(ExitStatus(Parse({"--help"})), 0);
  EXPECT_EQ(ExitStatus(Parse({"--version"})), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  // The trailing space makes sure that the placeholder ends there.
  EXPECT_NE(printed.find("--data-dir DIR "), std::string::npos) << printed;
  EXPECT_NE(printed.find("--window WxH "), std::string::npos) << printed;
  EXPECT_NE(printed.find("--server URL "), std::string::npos) << printed;
  EXPECT_NE(printed.find("tallowen " TALLOWEN_VERSION), std::string::npos);

  testing::internal::CaptureStderr();
  // Covers missing values, sizes that are zero, negative or have a third part, a value given to a
  // plain flag, and URLs with a wrong scheme, no host or a port above 65535.
  for (std::vector<const char*> bad : {std::vector<const char*>{"--bogus"},
                                       {"--window"},
                                       {"--window", "800"},
                                       {"--window", "0x600"},
                                       {"--window", "800x-6"},
                                       {"--window", "800x600x3"},
                                       {"--data-dir"},
                                       {"--fullscreen=maybe"},
                                       {"stray"},
                                       {"--server"},
                                       {"--server", "ftp://example.com"},
                                       {"--server", "example.com:80"},
                                       {"--server", "https://"},
                                       {"--server", "http://host:99999"}}) {
    EXPECT_EQ(ExitStatus(Parse(bad)), 2) << bad[0];
  }
  // The output is gathered over all the cases, so this asks for the usage text at least once and
  // not for each.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Usage:"), std::string::npos);
}

TEST(Options, WindowSizes) {
  EXPECT_EQ(ParseWindowSize("1x1"), std::pair(1, 1));
  EXPECT_EQ(ParseWindowSize("16384x9216"), std::pair(16384, 9216));
  // 16384 is the largest width accepted, so 16385 fails by one. The last entry is too large for an
  // int and must be refused, not wrapped.
  for (const char* bad : {"", "x", "1280x", "x720", "1280 x720", "+1280x720", "16385x720",
                          "1280X720", "99999999999x1"}) {
    EXPECT_FALSE(ParseWindowSize(bad)) << bad;
  }
}

}  // namespace
