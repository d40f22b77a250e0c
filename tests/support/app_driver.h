#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/application.h"
#include "platform/base/clock.h"
#include "platform/base/resources.h"
#include "platform/scene/driver.h"
#include "platform/scene/runtime.h"
#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/sdl_graphics.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/texture_store.h"
#include "platform/storage/temporary_folder.h"

namespace Testing {

// Runs the program's scenes with no display: SDL without video, the packaged fonts and pictures
// through the real graphics backend, a virtual clock and a seeded generator. Frames update but
// draw nothing; a picture is drawn only when `Screenshot` asks, in software, at the window size.
// Taps, drags and typing go through the engine's driver and so through the real hit testing.
class AppDriver {
 public:
  // The program's scenes are registered; none is loaded.
  struct Options {
    int width = 1920;
    int height = 1080;
    std::uint64_t seed = 1;
    // The packaged resources; by default as the program finds them (TALLOWEN_RESOURCES, or the
    // build's resource folder beside the binary).
    std::optional<std::filesystem::path> resources;
    // Starts the whole application beside the scenes, as the program does: its managers on a data
    // folder (a fresh temporary one unless given), saving at the end of every frame.
    bool application = false;
    std::optional<std::filesystem::path> dataFolder;
    // Makes the accounts backend at each start; none: the game's own accounts inside it.
    std::function<std::unique_ptr<Engine::BackendClient>()> backend;
    // The room server that the application's online play reaches; none runs the rooms inside it.
    std::optional<std::string> serverUrl;
    // The platform the application takes itself to run on; none: the build's.
    std::optional<SystemInfoManager::PlatformType> platform;
    // The operating system's link opener as the application sees it; none leaves links closed.
    std::function<void(const std::string&)> openLink;
    // Each start after the first draws from another seed, as the program takes a fresh one at
    // every launch, so that a card made after a restart never takes the id of one kept in the
    // saved game. Off, every start replays `seed`.
    bool freshSeedEachStart = false;
  };

  // Throws std::runtime_error when SDL cannot start or the resources are missing.
  explicit AppDriver(Options options);
  AppDriver() : AppDriver(Options{}) {}
  ~AppDriver();
  AppDriver(const AppDriver&) = delete;
  AppDriver& operator=(const AppDriver&) = delete;

  Engine::Runtime& Runtime() { return *runtime_; }
  Engine::Driver& Input() { return *driver_; }
  Engine::Graphics& Graphics() { return *graphics_; }
  Engine::VirtualClock& Clock() { return clock_; }
  // Only with `Options::application`.
  ::Application& App() { return *application_; }
  const std::filesystem::path& DataFolder() const { return dataFolder_; }
  // Ends the program and starts it again on the same data folder, the clock going on; no scene is
  // loaded; with `Options::freshSeedEachStart` it draws from another seed. Throws
  // std::runtime_error when the application refuses to start.
  void Restart();
  // Ends the program and starts it on another data folder, as another device would.
  void Restart(std::filesystem::path dataFolder);
  // Restarts the program (as Restart does) to reach the room server at `url`.
  void UseServer(std::string url);
  // Runs at the end of every frame, after the application's, as long as the driver lives: another
  // device's frames beside this one's. `keep` lives as long.
  void EachFrame(std::function<void()> step, std::shared_ptr<void> keep = nullptr);
  int Width() const { return options_.width; }
  int Height() const { return options_.height; }

  // The longest that a scene change with an interstitial takes: the fade, the wait for an ad to
  // be ready and the placeholder ad's countdown.
  static constexpr double kTransitionWithAdSeconds = 10;

  // Loads a registered scene and runs the frame that builds it.
  void LoadScene(std::string name);
  void Frame() { driver_->Frame(); }
  void Advance(double seconds) { driver_->Advance(seconds); }

  // A node by name anywhere (or by path, "Canvas/Dialog/Ok"); none when missing or hidden.
  Engine::Node* Find(std::string_view nameOrPath) const;
  // Taps the shown node of this name, then runs a frame; false when there is none, or when
  // something else lies on top of it there.
  bool Tap(std::string_view nameOrPath);
  bool Drag(std::string_view nameOrPath, Engine::Vec2 pixels);
  // Moves a pointer over the node (hover), or presses one on it and holds; then runs a frame.
  // False as for Tap.
  bool HoverOver(std::string_view nameOrPath, std::int64_t pointer = Engine::kMousePointer);
  bool HoldDown(std::string_view nameOrPath, std::int64_t pointer);
  void Type(std::string_view utf8) { driver_->Type(utf8); }
  void Press(Engine::Key key) { driver_->Press(key); }
  std::vector<std::string> TextsShown() const { return driver_->TextsShown(); }
  bool Shows(std::string_view text) const;

  // Draws the frame and writes it as a PNG; false (logged) when it cannot.
  bool Screenshot(const std::filesystem::path& path);
  // How many pictures have been drawn: a journey that draws none stays fast.
  int DrawnPictures() const { return pictures_; }

 private:
  bool OnTop(const Engine::Node& node) const;
  void StartProgram();
  void EndProgram();
  std::uint64_t StartSeed() const;

  Options options_;
  Engine::SdlSystem sdl_;
  Engine::VirtualClock clock_;
  Engine::OffscreenTarget target_;
  Engine::TextureStore textures_;
  std::unique_ptr<Engine::SdlGraphics> graphics_;
  std::filesystem::path resourcesRoot_;
  std::optional<Engine::TemporaryFolder> ownFolder_;
  std::filesystem::path dataFolder_;
  std::unique_ptr<::Application> application_;
  std::unique_ptr<Engine::Runtime> runtime_;
  std::unique_ptr<Engine::Driver> driver_;
  int pictures_ = 0;
  int starts_ = 0;
  std::vector<std::function<void()>> eachFrame_;
  std::vector<std::shared_ptr<void>> kept_;
};

}  // namespace Testing
