#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/event.h"
#include "platform/base/random.h"
#include "platform/scene/draw_list.h"
#include "platform/scene/graphics.h"
#include "platform/scene/input_events.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"

namespace Engine {

class Canvas;
class InputRouter;
class Overlay;
class Tweens;

// What the program hands to the runtime. Graphics may be null when nothing is drawn (headless
// tests).
struct RuntimeServices {
  Clock& clock;
  Graphics* graphics = nullptr;
  std::uint64_t randomSeed = 0;
};

// Time as the hooks see it.
struct FrameTime {
  double time = 0;           // game seconds since the start
  float deltaTime = 0;       // this frame's; the fixed step's inside FixedUpdate
  float fixedDeltaTime = 0;  // the fixed step
  double unscaledTime = 0;   // steady-clock seconds since the start
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;
};

// Builds a scene's nodes under its root.
using SceneBuilder = std::function<void(Node& sceneRoot)>;

// Owns the current scene, the nodes kept across scenes, the clock, the random generator and the
// services. The window (or the test driver) drives it, once a frame:
//
//   runtime.HandleInput(...) for each event;
//   runtime.BeginFrame(elapsed);            // Start, fixed steps, Update, tweens, sequences
//   if (runtime.NeedsRedraw()) draw(runtime.BuildDrawList());
//   runtime.EndFrame();                     // end-of-frame sequences, destruction, scene loads
class Runtime {
 public:
  static constexpr float kFixedStep = 0.02f;
  // At most a third of a second of fixed steps in one frame: a long stall is dropped, not caught
  // up.
  static constexpr int kMaxFixedSteps = 17;

  explicit Runtime(RuntimeServices services);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime();

  // --- Driving ---

  void SetWindowSize(int pixelWidth, int pixelHeight);
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }
  void HandleInput(const InputEvent& event);
  void BeginFrame(double elapsedSeconds);
  bool NeedsRedraw() const { return redraw_; }
  const DrawList& BuildDrawList();
  void EndFrame();
  void SetPaused(bool paused);
  // Calls the quit hooks once; the window then closes.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  double TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(double framesPerSecond);
  // The window should collect typed text (an input field has the focus).
  bool WantsTextInput() const;

  // --- Services ---

  const FrameTime& Time() const { return time_; }
  Clock::TimePoint UtcNow() const { return clock_.UtcNow(); }
  Random& GetRandom() { return random_; }
  Graphics* GetGraphics() const { return graphics_; }
  Tweens& GetTweens() const { return *tweens_; }
  InputRouter& GetInput() const { return *input_; }
  RoutineScheduler& GetRoutines() { return routines_; }

  // --- Scenes ---

  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Replaces the scene's nodes with the named scene's at the end of the frame. An unknown name is
  // logged and ignored.
  void LoadScene(std::string name);
  const std::string& SceneName() const { return sceneName_; }
  Node& SceneRoot() const { return *sceneRoot_; }
  // Nodes kept across scene loads live under this root.
  Node& PersistentRoot() const { return *persistentRoot_; }
  // Moves a node (with its subtree) out of the scene so that it survives scene loads.
  void KeepAcrossScenes(Node& node);
  // Raised after a scene has been built, with its name.
  Event<const std::string&> SceneLoaded;

  // A node by path from the scene's top ("Canvas/Menu/Play"), looked up in the scene, then among
  // the kept nodes.
  Node* Find(std::string_view path) const;
  Node* FindByName(std::string_view name) const;
  template <typename T>
  std::vector<T*> FindAll(bool includeInactive = false) const;
  template <typename T>
  T* FindFirst(bool includeInactive = false) const;

  // --- Drawing ---

  // Something visible changed: the next frame is drawn.
  void RequestRedraw() { redraw_ = true; }
  // Window pixels per canvas unit for a 1920 x 1080 reference canvas.
  float DisplayScale() const;
  // A packaged image at a scale, through the backend's cache; none without graphics.
  std::optional<Texture> LoadImage(const std::string& resourcePath, float pixelsPerUnit);
  // The canvases, in drawing order.
  std::vector<Canvas*> Canvases() const;
  // The node of the topmost raycast target at a window point, or none.
  Node* HitTest(Vec2 pixel) const;

 private:
  friend class Node;
  friend class Component;
  friend class HookHold;
  friend class Canvas;
  friend class Overlay;

  void Register(Component& component);
  void Unregister(Component& component);
  void QueueSync(Node& node);
  void QueueSync(Component& component);
  void ReleaseHold();
  void RequestDestroy(Node& node);
  void RequestDestroy(Component& component);
  void ProcessDestruction();
  void RunStarts();
  template <typename Hook>
  void ForEachLive(Hook&& hook);
  void BuildScene();
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddOverlay(Overlay& overlay);
  void RemoveOverlay(Overlay& overlay);
  template <typename Visit>
  void Walk(Visit&& visit) const;

  Clock& clock_;
  Graphics* graphics_;
  Random random_;
  FrameTime time_;
  double startSteady_ = 0;
  double fixedAccumulator_ = 0;

  int windowWidth_ = 1920;
  int windowHeight_ = 1080;
  bool redraw_ = true;
  bool paused_ = false;
  bool quitRequested_ = false;
  double targetFrameRate_ = 60;

  RoutineScheduler routines_;
  std::vector<Component*> registry_;
  std::size_t registryHoles_ = 0;
  int holdDepth_ = 0;
  struct HeldSync {
    Handle<Component> component;
    Handle<Node> node;
  };
  std::vector<HeldSync> heldSyncs_;
  std::vector<Handle<Node>> pendingNodes_;
  std::vector<Handle<Component>> pendingComponents_;
  std::vector<Canvas*> canvases_;
  std::vector<Overlay*> overlays_;

  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string sceneName_;
  std::optional<std::string> pendingScene_;

  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<InputRouter> input_;
  DrawList drawList_;

  // Declared last so that the nodes go first, while the services they use still stand.
  std::unique_ptr<Node> persistentRoot_;
  std::unique_ptr<Node> sceneRoot_;
};

template <typename T>
std::vector<T*> Runtime::FindAll(bool includeInactive) const {
  auto found = sceneRoot_->GetComponentsInChildren<T>(includeInactive);
  auto kept = persistentRoot_->GetComponentsInChildren<T>(includeInactive);
  found.insert(found.end(), kept.begin(), kept.end());
  return found;
}

template <typename T>
T* Runtime::FindFirst(bool includeInactive) const {
  if (T* found = sceneRoot_->GetComponentInChildren<T>(includeInactive)) return found;
  return persistentRoot_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace Engine
