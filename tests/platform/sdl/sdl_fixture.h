/*
 * Gives the SDL tests a common base that starts SDL, makes a temporary resource folder and sends
 * the default log to a string. Derived fixtures call SetUp first and TearDown last, since their
 * own files and SDL objects depend on what it provides. The helpers fill the folder, count log
 * lines, and compare or print colours.
 */
#pragma once

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/sdl_system.h"

namespace Engine {

// SDL without a display, a resource folder of the test's own, and the log captured.
class SdlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    sdl_.emplace(SdlSystem::Video::None);
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tallowen-sdl-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    previousLogger_ = spdlog::default_logger();
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log_);
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
  }
  void TearDown() override {
    // The test logger's sink writes to log_ by reference, so the old logger must be back before
    // log_ is destroyed with the fixture.
    spdlog::set_default_logger(previousLogger_);
    std::filesystem::remove_all(root_);
    sdl_.reset();
  }

  // Writes a PNG of `width` x `height` pixels filled by `colour(x, y)`.
  template <typename Colour>
  void WritePng(const std::string& resourcePath, int width, int height, Colour colour) {
    const std::filesystem::path file = root_ / (resourcePath + ".png");
    std::filesystem::create_directories(file.parent_path());
    // RGBA32 means the bytes r, g, b, a in memory order on any machine, which the writes to
    // pixel[0] to pixel[3] rely on.
    SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(surface);
    for (int y = 0; y < height; ++y) {
      // Rows are found through the pitch, because SDL may pad a row beyond width * 4 bytes.
      auto* row =
          static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
      for (int x = 0; x < width; ++x) {
        const Rgba c = colour(x, y);
        Uint8* pixel = row + static_cast<std::ptrdiff_t>(x) * 4;
        pixel[0] = c.r;
        pixel[1] = c.g;
        pixel[2] = c.b;
        pixel[3] = c.a;
      }
    }
    ASSERT_EQ(IMG_SavePNG(surface.get(), file.c_str()), 0) << SDL_GetError();
  }

  // Copies an installed font into the resource folder under the path the backend expects.
  void InstallFont(const std::string& resourcePath, const std::string& installed) {
    const std::filesystem::path file = root_ / resourcePath;
    std::filesystem::create_directories(file.parent_path());
    // Throws if the font is not installed or the target already exists, which fails the test.
    std::filesystem::copy_file(installed, file);
  }

  int LogLinesContaining(const std::string& text) const {
    std::istringstream lines(log_.str());
    int count = 0;
    // Counts lines, not matches: a line that holds the text twice adds one.
    for (std::string line; std::getline(lines, line);) count += line.find(text) != line.npos;
    return count;
  }

  std::optional<SdlSystem> sdl_;
  std::filesystem::path root_;
  std::ostringstream log_;
  std::shared_ptr<spdlog::logger> previousLogger_;
};

// Compares each channel by itself, alpha included: with the default tolerance 100 matches 102 but
// not 103.
inline bool Near(Rgba a, Rgba b, int tolerance = 2) {
  auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
  return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

// The channels are widened to int because a stream would print a byte as a character.
// FirstDifference uses this for its messages.
inline std::ostream& operator<<(std::ostream& out, Rgba c) {
  return out << "rgba(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a}
             << ")";
}

}  // namespace Engine
