#include "app/program.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "advertising/promo_manager.h"
#include "app/application.h"
#include "app/data_folder.h"
#include "app/scenes.h"
#include "economy/theme_manager.h"
#include "menus/menu_scenes.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/resources.h"
#include "platform/scene/canvas.h"
#include "platform/scene/runtime.h"
#include "platform/sdl/draw_list_renderer.h"
#include "platform/sdl/image_prefetch.h"
#include "platform/sdl/links.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_graphics.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/texture_store.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_loop.h"

namespace {

constexpr const char* kRefusalTitle = "Tallowen cannot start";

int Fail(const std::string& line) {
  std::cerr << "tallowen: " << line << '\n';
  return EXIT_FAILURE;
}

// The runtime as the window drives it, with the application's end of frame after the engine's:
// what a frame wrote is committed before the next frame begins, and on pause and quit.
class GameFrameSource final : public Engine::FrameSource {
 public:
  GameFrameSource(Engine::Runtime& runtime, Application& application)
      : runtime_(runtime),
        application_(application),
        sceneLoaded_(
            runtime.SceneLoaded.Subscribe([this](const std::string&) { sceneChanged_ = true; })) {}

  void SetWindowSize(int pixelWidth, int pixelHeight) override {
    runtime_.SetWindowSize(pixelWidth, pixelHeight);
  }
  void HandleInput(const Engine::InputEvent& event) override { runtime_.HandleInput(event); }
  void BeginFrame(double elapsedSeconds) override { runtime_.BeginFrame(elapsedSeconds); }
  bool NeedsRedraw() const override { return runtime_.NeedsRedraw(); }
  const Engine::DrawList& BuildDrawList() override { return runtime_.BuildDrawList(); }
  void EndFrame() override {
    runtime_.EndFrame();
    application_.EndFrame();
  }
  void SetPaused(bool paused) override {
    runtime_.SetPaused(paused);
    if (paused) application_.Pause();
  }
  void Quit() override {
    runtime_.Quit();
    application_.Quit();
  }
  bool QuitRequested() const override { return runtime_.QuitRequested(); }
  double TargetFrameRate() const override { return runtime_.TargetFrameRate(); }
  bool WantsTextInput() const override { return runtime_.WantsTextInput(); }
  bool TakeSceneChange() override { return std::exchange(sceneChanged_, false); }

 private:
  Engine::Runtime& runtime_;
  Application& application_;
  bool sceneChanged_ = false;
  Engine::Subscription sceneLoaded_;
};

// Pixels per canvas unit in a window of the size asked for, or of the desktop in full screen.
float ExpectedCanvasScale(const Options& options) {
  int width = options.windowWidth;
  int height = options.windowHeight;
  SDL_DisplayMode desktop;
  if (options.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    width = desktop.w;
    height = desktop.h;
  }
  return std::min(static_cast<float>(width) / Engine::Canvas::kDefaultReference.x,
                  static_cast<float>(height) / Engine::Canvas::kDefaultReference.y);
}

// What the first frames draw besides the theme's backdrop and button and the promoted apps' icons
// (one of which the carousel shows): the loading scene's emblem, then the main menu's panels,
// balances, player picture and buttons, and the first mode's cards. A picture the menu does not
// draw first is only decoded for nothing, on a worker.
constexpr std::array kFirstFramePictures{MenuScenes::kLoadingEmblem,
                                         "Widgets/Panel",
                                         "Widgets/Rounded",
                                         "Cards/QH",
                                         "Cards/KH",
                                         "Cards/AH",
                                         "Widgets/Coin",
                                         "Player/DefaultCameo",
                                         "Widgets/Pill",
                                         "Widgets/Chip",
                                         "Buttons/Round"};

std::vector<std::string> FirstPictures() {
  std::vector<std::string> pictures;
  for (std::string_view element : {"background", "button"}) {
    if (auto sprite = ThemeManager::GetSpriteForImage(element)) pictures.push_back(*sprite);
  }
  pictures.insert(pictures.end(), kFirstFramePictures.begin(), kFirstFramePictures.end());
  if (Tallowen::PromoManager* promotions = Tallowen::PromoManager::Shared()) {
    for (const Tallowen::PromoAppInfo& app : promotions->Products()) pictures.push_back(app.icon);
  }
  return pictures;
}

}  // namespace

int RunProgram(const Options& options) {
  Engine::Log::SetFile("");  // the log goes to standard error, leaving standard output alone
  const auto dataFolder =
      DataFolderPath(options.dataDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  if (!dataFolder) return Fail("no data folder: set HOME or XDG_DATA_HOME, or use --data-dir");
  if (std::string error; !MakeDataFolder(*dataFolder, error)) {
    return Fail("cannot make the data folder " + dataFolder->string() + ": " + error);
  }
  auto resources = Engine::Resources::Locate();
  if (!resources) {
    return Fail("the game's resources are missing (set TALLOWEN_RESOURCES to their folder)");
  }

  try {
    std::optional<Engine::SdlSystem> sdl;
    try {
      sdl.emplace(Engine::SdlSystem::Video::Required);
    } catch (const std::exception& failure) {
      return Fail(std::string("cannot open the window: ") + failure.what());
    }
    Engine::SdlAudio audio(*resources);
    Engine::SystemClock clock;
    const std::uint64_t seed = std::random_device{}();
    std::string refusal;
    auto application = Application::Start(
        {.dataFolder = *dataFolder,
         .resourcesFolder = resources->Root(),
         .clock = [&clock] { return clock.UtcNow(); },
         .seed = seed,
         .sound = &audio,
         .openLink = [](const std::string& address) { Engine::OpenLink(address); },
         .serverUrl = options.server,
         .backend = {}},
        refusal);
    if (!application) {
      // Started from the desktop's menu, nobody reads standard error: the refusal (such as another
      // copy holding the data folder) is also shown, until the player closes it.
      // Nothing is open to save, so a signal may end the program while the message waits.
      std::signal(SIGTERM, SIG_DFL);
      std::signal(SIGINT, SIG_DFL);
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kRefusalTitle, refusal.c_str(), nullptr);
      return Fail(refusal);
    }
    // The first frames' pictures are decoded while the window opens, at the scale the window
    // will show them; a window that opens at another size decodes its own.
    Engine::ImagePrefetch prefetch(*resources);
    const float scale = ExpectedCanvasScale(options);
    for (const std::string& picture : FirstPictures()) {
      prefetch.Start(picture, Engine::SdlGraphics::BakedScale(picture), scale);
    }

    Engine::Window window(
        {options.windowWidth, options.windowHeight, options.fullscreen, "Tallowen"});
    Engine::Log::Info("Tallowen: data in {}, resources in {}", dataFolder->string(),
                      resources->Root().string());
    Engine::TextureStore textures;
    Engine::SdlGraphics graphics(window.Renderer(), textures, *resources,
                                 Engine::SdlGraphics::kDefaultLineCacheLimit, &prefetch);
    Engine::DrawListRenderer renderer(textures);
    Engine::Runtime runtime({clock, &graphics, seed});
    Scenes::RegisterAll(runtime, application.get());
    runtime.LoadScene(Scenes::kFirstScene);
    GameFrameSource source(runtime, *application);
    // The felt's dark edge shows where nothing is drawn, such as while the backdrop loads.
    Engine::WindowLoop loop(window, renderer, {0x0a, 0x35, 0x2e, 255});
    loop.Run(source);
    // The sound device may still be opening on its worker; the events it raises wake the window,
    // which must therefore outlive the opening (else X reports a bad window and ends the program).
    audio.Available();
    Engine::Log::Info("Tallowen: quit after drawing {} frames", loop.DrawnFrames());
  } catch (const std::exception& failure) {
    return Fail(failure.what());
  }
  return EXIT_SUCCESS;
}
