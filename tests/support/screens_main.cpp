// Writes one PNG per screen and dialog, reached by taps, at one window size.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <regex>

#include "support/app_driver.h"
#include "support/screens.h"

namespace {

int Run(int argc, char** argv) {
  CLI::App app("Draws every screen of the game into a folder, one PNG each.");
  std::filesystem::path folder;
  std::string size = "1920x1080";
  std::string only;
  app.add_option("folder", folder, "Where the pictures go")->required();
  app.add_option("size", size, "The window size, WIDTHxHEIGHT");
  app.add_option("--only", only, "Draw only the screen of this name");
  CLI11_PARSE(app, argc, argv);

  std::smatch match;
  static const std::regex kSize(R"((\d{2,5})x(\d{2,5}))");
  if (!std::regex_match(size, match, kSize)) {
    std::cerr << "tallowen-screens: the size must be WIDTHxHEIGHT, as 1920x1080\n";
    return 2;
  }
  Testing::AppDriver::Options options;
  options.width = std::stoi(match[1]);
  options.height = std::stoi(match[2]);
  // As the program runs: with its managers, on a fresh data folder for every screen.
  options.application = true;

  int failures = 0;
  try {
    for (const Testing::ScreenEntry& screen : Testing::AllScreens()) {
      if (!only.empty() && screen.name != only) continue;
      Testing::AppDriver driver(options);
      const auto path = folder / (screen.name + ".png");
      if (!screen.reach(driver)) {
        std::cerr << "tallowen-screens: could not reach " << screen.name << '\n';
        ++failures;
        continue;
      }
      driver.Advance(1.1);  // let what moves settle, and catch a blinking caret while it shows
      if (!driver.Screenshot(path)) {
        ++failures;
        continue;
      }
      std::cout << path.string() << '\n';
    }
  } catch (const std::exception& failure) {
    std::cerr << "tallowen-screens: " << failure.what() << '\n';
    return EXIT_FAILURE;
  }
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& failure) {
    std::cerr << "tallowen-screens: " << failure.what() << '\n';
    return EXIT_FAILURE;
  }
}
