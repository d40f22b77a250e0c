/*
 * Hosts the program for tests and turns names of nodes into taps, drags and pictures. The SDL
 * parts, graphics, clock and data folder last as long as the driver, while the application,
 * runtime and engine driver are made and ended together, so a restart replaces just these three.
 * Input acts on shown nodes and is followed by a frame, whose end lets the application finish its
 * work before the added steps run. Node pointers do not outlive a restart.
 */
#include "support/app_driver.h"

#include <stdexcept>

#include "app/scenes.h"

namespace Testing {
namespace {

// A given root is used as it is; the search runs only without one, and the exception comes only
// when that search finds nothing.
Engine::Resources FindResources(const std::optional<std::filesystem::path>& root) {
  if (root) return Engine::Resources(*root);
  if (auto found = Engine::Resources::Locate()) return *found;
  throw std::runtime_error("the game's resources are missing (set TALLOWEN_RESOURCES)");
}

// Under the dialogs and before the backdrop loads, as the window clears.
constexpr Engine::Rgba kClearColor{0x0a, 0x35, 0x2e, 255};

}  // namespace

// `options` is moved from at once, so everything after reads `options_`. That member is declared
// first, which lets the target take its size from it.
AppDriver::AppDriver(Options options)
    : options_(std::move(options)),
      sdl_(Engine::SdlSystem::Video::None),
      target_(options_.width, options_.height) {
  Engine::Resources resources = FindResources(options_.resources);
  // Taken before `resources` is moved into the graphics; each start hands it to the application.
  resourcesRoot_ = resources.Root();
  graphics_ =
      std::make_unique<Engine::SdlGraphics>(target_.Renderer(), textures_, std::move(resources));
  if (options_.application) {
    if (options_.dataFolder) {
      dataFolder_ = *options_.dataFolder;
    } else {
      // The temporary folder belongs to the driver, not to one start, so `Restart()` finds the
      // saved data again.
      dataFolder_ = ownFolder_.emplace().Path();
    }
  }
  StartProgram();
}

AppDriver::~AppDriver() {
  // The runtime holds a plain pointer to the graphics, so it has to end before they are released.
  EndProgram();
  graphics_.reset();
}

// The first start has `starts_` 0, so the product is 0 and the seed is unchanged. With seed 1 the
// second start gives 0x9e3779b97f4a7c14. The unsigned product may wrap; the odd factor still keeps
// the starts' seeds distinct.
std::uint64_t AppDriver::StartSeed() const {
  if (!options_.freshSeedEachStart) return options_.seed;
  constexpr std::uint64_t kGolden = 0x9e3779b97f4a7c15ULL;
  return options_.seed ^ (kGolden * static_cast<std::uint64_t>(starts_));
}

void AppDriver::StartProgram() {
  // Read before the count goes up, or the first start would already leave `options_.seed`.
  const std::uint64_t seed = StartSeed();
  ++starts_;
  if (options_.application) {
    std::string refusal;
    application_ = ::Application::Start(
        {.dataFolder = dataFolder_,
         .resourcesFolder = resourcesRoot_,
         .clock = [this] { return clock_.UtcNow(); },
         .seed = seed,
         .keyring = Engine::CredentialStore::Keyring::Never,
         .platform = options_.platform.value_or(SystemInfoManager::BuildPlatform()),
         .sound = nullptr,
         .openLink = options_.openLink,
         .serverUrl = options_.serverUrl,
         .backend = options_.backend},
        refusal);
    if (!application_) throw std::runtime_error(refusal);
  }
  runtime_ =
      std::make_unique<Engine::Runtime>(Engine::RuntimeServices{clock_, graphics_.get(), seed});
  runtime_->SetWindowSize(options_.width, options_.height);
  driver_ = std::make_unique<Engine::Driver>(*runtime_, clock_);
  // Runs at each frame's end: pending credential work is finished before the application ends its
  // frame, and the added steps come last. `eachFrame_` is read anew each time, so steps survive
  // restarts and may be added at any point between frames.
  driver_->SetFrameEnd([this] {
    if (application_) {
      application_->WaitForCredentialStore();
      application_->EndFrame();
    }
    for (const auto& step : eachFrame_) step();
  });
  // The application is passed as null when the options did not ask for one.
  Scenes::RegisterAll(*runtime_, application_.get());
}

void AppDriver::EndProgram() {
  // The scene's nodes use the graphics and the managers: they go first.
  driver_.reset();
  runtime_.reset();
  application_.reset();
}

void AppDriver::Restart() {
  EndProgram();
  StartProgram();
}

void AppDriver::Restart(std::filesystem::path dataFolder) {
  EndProgram();
  // Set only after the old program has ended, so that one keeps its own folder to the last.
  dataFolder_ = std::move(dataFolder);
  StartProgram();
}

void AppDriver::UseServer(std::string url) {
  options_.serverUrl = std::move(url);
  Restart();
}

void AppDriver::EachFrame(std::function<void()> step, std::shared_ptr<void> keep) {
  eachFrame_.push_back(std::move(step));
  if (keep) kept_.push_back(std::move(keep));
}

void AppDriver::LoadScene(std::string name) {
  runtime_->LoadScene(std::move(name));
  driver_->Frame();
  driver_->Frame();
}

// A slash selects lookup by path, otherwise the name is searched for. A hidden node is reported
// like a missing one.
Engine::Node* AppDriver::Find(std::string_view nameOrPath) const {
  Engine::Node* node = nameOrPath.find('/') == std::string_view::npos
                           ? driver_->FindByName(nameOrPath)
                           : driver_->Find(nameOrPath);
  return node && driver_->IsShown(*node) ? node : nullptr;
}

bool AppDriver::Tap(std::string_view nameOrPath) {
  Engine::Node* node = Find(nameOrPath);
  if (!node) return false;
  // The result is kept and the frame runs even when the tap was blocked. `node` is not used
  // afterwards, since the frame may remove it.
  bool reached = driver_->Tap(*node);
  driver_->Frame();
  return reached;
}

// Unlike `Tap`, true says only that the node was shown, not that the drag reached it.
bool AppDriver::Drag(std::string_view nameOrPath, Engine::Vec2 pixels) {
  Engine::Node* node = Find(nameOrPath);
  if (!node) return false;
  driver_->Drag(*node, pixels);
  driver_->Frame();
  return true;
}

bool AppDriver::HoverOver(std::string_view nameOrPath, std::int64_t pointer) {
  Engine::Node* node = Find(nameOrPath);
  // The events below carry only a position, so a covering node would receive them; hence the check
  // first.
  if (!node || !OnTop(*node)) return false;
  const Engine::Vec2 at = node->ScreenCenter();
  runtime_->HandleInput(Engine::PointerMove{pointer, at.x, at.y});
  driver_->Frame();
  return true;
}

// No release is sent, so the pointer is still down on return.
bool AppDriver::HoldDown(std::string_view nameOrPath, std::int64_t pointer) {
  Engine::Node* node = Find(nameOrPath);
  if (!node || !OnTop(*node)) return false;
  const Engine::Vec2 at = node->ScreenCenter();
  runtime_->HandleInput(Engine::PointerMove{pointer, at.x, at.y});
  runtime_->HandleInput(Engine::PointerDown{pointer, at.x, at.y});
  driver_->Frame();
  return true;
}

// A hit on a descendant counts, such as a label lying on its button.
bool AppDriver::OnTop(const Engine::Node& node) const {
  Engine::Node* hit = runtime_->HitTest(node.ScreenCenter());
  return hit && (hit == &node || hit->IsDescendantOf(node));
}

// Compares whole texts: "Play" does not match "Play again".
bool AppDriver::Shows(std::string_view text) const {
  for (const std::string& shown : TextsShown()) {
    if (shown == text) return true;
  }
  return false;
}

bool AppDriver::Screenshot(const std::filesystem::path& path) {
  Engine::DrawListRenderer renderer(textures_);
  {
    // A window draws every frame, so what places itself by laid-out text (a caret) has seen the
    // layout once; an instant frame between two builds gives the picture the same.
    runtime_->BuildDrawList();
    driver_->Frame();
  }
  const Engine::DrawList& list = runtime_->BuildDrawList();
  renderer.Draw(target_.Renderer(), list, kClearColor);
  SDL_RenderPresent(target_.Renderer());
  // Counted once drawn, even if writing the file then fails.
  ++pictures_;
  // A bare file name has an empty parent path, so there is no folder to create.
  if (!path.parent_path().empty()) std::filesystem::create_directories(path.parent_path());
  return target_.WritePng(path);
}

}  // namespace Testing
