/*
 * Drives one scene tree and one tree of kept nodes through each frame. BeginFrame starts new
 * components, then runs fixed steps, updates, tweens and timed routines in that order; EndFrame
 * runs the end-of-frame routines, frees what was queued for destruction and swaps in a pending
 * scene. Hooks reach components through a registry whose slots are emptied, not erased, so that
 * loops by index survive changes made by a hook. Drawing and hit testing both walk the canvases
 * from back to front, carrying transform, opacity and clip down the tree.
 */
#include "platform/scene/runtime.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/base/log.h"
#include "platform/scene/canvas.h"
#include "platform/scene/graphic.h"
#include "platform/scene/input_router.h"
#include "platform/scene/overlay.h"
#include "platform/scene/tweens.h"

namespace Engine {
namespace {

constexpr double kFixedStepSeconds = Runtime::kFixedStep;

// What a node inherits in a walk; it is passed by value, so a change made for one branch never
// reaches its siblings.
struct WalkState {
  Affine world;
  float alpha = 1;
  std::optional<Rect> clip;  // window pixels
  bool raycasts = true;
};

Rect ScreenBounds(const Node& node, const Affine& world) {
  Rect r = node.LocalRect();
  // All four corners are needed because the node may be rotated: a 100 x 100 square turned by 45
  // degrees has bounds about 141 wide.
  Vec2 corners[4] = {world.Apply(r.Min()), world.Apply(r.Max()),
                     world.Apply(Vec2{r.x, r.y + r.height}), world.Apply(Vec2{r.x + r.width, r.y})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that don't meet give a zero size, not a negative one: x spans 0 to 10 and 20 to 30
// give x 20, width 0.
Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Rounds outward so that a partly covered pixel stays inside: x 10.4 with width 5.2 becomes 10 to
// 16, width 6.
PixelRect ToPixels(Rect r) {
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.x + r.width)),
      y1 = static_cast<int>(std::ceil(r.y + r.height));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Scales a by b / 255, rounded to nearest: 200 and 128 give 25727 / 255 = 100, and 255 leaves the
// other value unchanged.
std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

// Where a canvas's walk begins: a canvas inside another takes the groups above it.
WalkState CanvasStart(const Node& canvasNode) {
  WalkState state;
  // Begins at the parent, as the walk applies the canvas node's own groups; counting them here too
  // would turn an alpha of 0.5 into 0.25. Masks above aren't taken over, so they don't clip an
  // inner canvas.
  for (const Node* node = canvasNode.Parent(); node; node = node->Parent()) {
    for (const CanvasGroup* group : node->GetComponents<CanvasGroup>()) {
      if (!group->IsActiveAndEnabled()) continue;
      state.alpha *= group->Alpha();
      state.raycasts = state.raycasts && group->BlocksRaycasts();
    }
  }
  return state;
}

// Logs a std::exception from a hook and goes on, so one failing component doesn't keep the rest
// from their turn.
template <typename Hook>
void Guarded(const char* where, Hook&& hook) {
  try {
    hook();
  } catch (const std::exception& failure) {
    Log::Exception(where, failure);
  }
}

}  // namespace

Runtime::Runtime(RuntimeServices services)
    : clock_(services.clock),
      graphics_(services.graphics),
      random_(services.randomSeed),
      tweens_(std::make_unique<Tweens>()),
      input_(std::make_unique<InputRouter>(*this)),
      persistentRoot_(std::make_unique<Node>(*this, "Kept")),
      sceneRoot_(std::make_unique<Node>(*this, "Scene")) {
  startSteady_ = clock_.SteadySeconds();
  time_.fixedDeltaTime = kFixedStep;
}

Runtime::~Runtime() {
  // Every hook runs while everything still stands; then the nodes are freed.
  std::vector<Component*> all;
  sceneRoot_->CollectAll(all);
  persistentRoot_->CollectAll(all);
  std::vector<Handle<Component>> handles(all.begin(), all.end());
  for (auto& handle : handles) {
    if (Component* component = handle.Get()) Guarded("OnDestroy", [&] { component->Finalize(); });
  }
  sceneRoot_.reset();
  persistentRoot_.reset();
}

// --- Driving ---

void Runtime::SetWindowSize(int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  windowWidth_ = pixelWidth;
  windowHeight_ = pixelHeight;
  for (Canvas* canvas : std::vector<Canvas*>(canvases_)) canvas->Refresh();
  RequestRedraw();
}

void Runtime::HandleInput(const InputEvent& event) {
  Guarded("Input", [&] { input_->Dispatch(event); });
}

template <typename Hook>
void Runtime::ForEachLive(Hook&& hook) {
  // Components added meanwhile have not started, so the growing tail is skipped by the test.
  for (std::size_t i = 0; i < registry_.size(); ++i) {
    // Tested at its turn, so a component that an earlier hook disabled or unregistered in this
    // pass is skipped.
    Component* component = registry_[i];
    if (!component || !component->started_ || !component->IsActiveAndEnabled()) continue;
    Guarded("Hook", [&] { hook(*component); });
  }
}

void Runtime::RunStarts() {
  // The size is read anew each round, so components registered by a Start are started in this same
  // pass. Inactive ones wait for a later pass.
  for (std::size_t i = 0; i < registry_.size(); ++i) {
    Component* component = registry_[i];
    if (!component || component->started_ || !component->IsActiveAndEnabled()) continue;
    // Set before the call, so that a Start that throws isn't tried again.
    component->started_ = true;
    Guarded("Start", [&] { component->Start(); });
  }
}

void Runtime::BeginFrame(double elapsedSeconds) {
  elapsedSeconds = std::max(0.0, elapsedSeconds);
  ++time_.frameCount;
  time_.time += elapsedSeconds;
  time_.unscaledTime = clock_.SteadySeconds() - startSteady_;
  RunStarts();

  // Whole steps are taken from the saved-up time and the rest carries over: 0.05 s runs two steps
  // and leaves about 0.01 s.
  fixedAccumulator_ += elapsedSeconds;
  int steps = 0;
  time_.inFixedStep = true;
  time_.deltaTime = kFixedStep;
  while (fixedAccumulator_ + 1e-9 >= kFixedStepSeconds && steps < kMaxFixedSteps) {
    fixedAccumulator_ -= kFixedStepSeconds;
    ++steps;
    ForEachLive([](Component& c) { c.FixedUpdate(); });
  }
  // After a one-second stall, 17 steps use about 0.34 s; the other 0.66 s is dropped here, though
  // `time_.time` has moved on by the full second.
  if (fixedAccumulator_ >= kFixedStepSeconds) fixedAccumulator_ = 0;  // drop a long stall
  time_.inFixedStep = false;
  time_.deltaTime = static_cast<float>(elapsedSeconds);

  // Components created or enabled during the fixed steps get their Start before their first
  // Update.
  RunStarts();
  ForEachLive([](Component& c) { c.Update(); });
  tweens_->Advance(time_.deltaTime);
  routines_.ResumeTimed(time_.time, time_.frameCount);
}

void Runtime::EndFrame() {
  routines_.ResumeEndOfFrame(time_.time, time_.frameCount);
  ProcessDestruction();
  if (pendingScene_) {
    // Taken out first, so that a LoadScene from a hook, the builder or a listener below stays
    // pending for the next frame's end.
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    for (const auto& child : sceneRoot_->Children()) child->Destroy();
    ProcessDestruction();
    // Changed only now, so the old scene's OnDestroy hooks still read the old name.
    sceneName_ = name;
    BuildScene();
    SceneLoaded.Raise(sceneName_);
  }
  // Compacts only when more than half the slots are empty: 101 holes of 200 qualify, 100 don't. It
  // is done here, outside the loops that run the frame's hooks by index; the order stays and each
  // stored index is rewritten.
  if (registryHoles_ > 64 && registryHoles_ * 2 > registry_.size()) {
    std::erase(registry_, nullptr);
    for (std::size_t i = 0; i < registry_.size(); ++i) registry_[i]->registryIndex_ = i;
    registryHoles_ = 0;
  }
}

void Runtime::SetPaused(bool paused) {
  if (paused == paused_) return;
  // Pausing tells the components but doesn't stop BeginFrame, which never reads the flag.
  paused_ = paused;
  std::vector<Handle<Component>> all(registry_.begin(), registry_.end());
  for (auto& handle : all) {
    Component* component = handle.Get();
    if (component && component->IsActiveAndEnabled()) {
      Guarded("OnApplicationPause", [&] { component->OnApplicationPause(paused); });
    }
  }
}

void Runtime::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  std::vector<Handle<Component>> all(registry_.begin(), registry_.end());
  for (auto& handle : all) {
    Component* component = handle.Get();
    if (component && component->IsActiveAndEnabled()) {
      Guarded("OnApplicationQuit", [&] { component->OnApplicationQuit(); });
    }
  }
}

void Runtime::SetTargetFrameRate(double framesPerSecond) {
  if (framesPerSecond > 0) targetFrameRate_ = framesPerSecond;
}

bool Runtime::WantsTextInput() const {
  return input_->WantsTextInput();
}

// --- Components and destruction ---

void Runtime::Register(Component& component) {
  // The stored index lets Unregister find the slot without a search; EndFrame keeps it right when
  // it compacts.
  component.registryIndex_ = registry_.size();
  registry_.push_back(&component);
}

void Runtime::Unregister(Component& component) {
  std::size_t i = component.registryIndex_;
  if (i < registry_.size() && registry_[i] == &component) {
    registry_[i] = nullptr;
    ++registryHoles_;
  }
}

void Runtime::QueueSync(Node& node) {
  heldSyncs_.push_back({nullptr, Handle<Node>(node)});
}

void Runtime::QueueSync(Component& component) {
  heldSyncs_.push_back({Handle<Component>(component), nullptr});
}

void Runtime::ReleaseHold() {
  // Hooks may queue more (when they build templates of their own): run until none is left.
  while (!heldSyncs_.empty()) {
    // The list is swapped out before its hooks run, so entries they queue go to a fresh list and
    // not into the one being walked.
    auto held = std::exchange(heldSyncs_, {});
    for (auto& entry : held) {
      if (Component* component = entry.component.Get()) {
        Guarded("Awake", [&] { component->Sync(); });
      } else if (Node* node = entry.node.Get()) {
        Guarded("Awake", [&] { node->SyncSubtree(); });
      }
    }
  }
}

void Runtime::RequestDestroy(Node& node) {
  pendingNodes_.emplace_back(node);
}

void Runtime::RequestDestroy(Component& component) {
  pendingComponents_.emplace_back(component);
}

void Runtime::ProcessDestruction() {
  // Detached objects are kept here until the last batch is done, so hooks of a later batch can
  // still reach objects of an earlier one.
  std::vector<std::unique_ptr<Node>> nodes;
  std::vector<std::unique_ptr<Component>> components;
  // Hooks run for everything first, while it all still stands; they may destroy more.
  while (!pendingNodes_.empty() || !pendingComponents_.empty()) {
    auto nodeBatch = std::exchange(pendingNodes_, {});
    auto componentBatch = std::exchange(pendingComponents_, {});
    std::vector<Component*> dying;
    for (auto& handle : nodeBatch) {
      if (Node* node = handle.Get()) node->CollectAll(dying);
    }
    for (auto& handle : componentBatch) {
      if (Component* component = handle.Get()) dying.push_back(component);
    }
    std::vector<Handle<Component>> handles(dying.begin(), dying.end());
    for (auto& handle : handles) {
      if (Component* component = handle.Get()) Guarded("OnDestroy", [&] { component->Finalize(); });
    }
    for (auto& handle : nodeBatch) {
      Node* node = handle.Get();
      // A child whose ancestor is in the same batch is detached too, so each has one owner here. A
      // root, which has no parent, is never taken.
      if (node && node->parent_) nodes.push_back(node->parent_->DetachChild(*node));
    }
    for (auto& handle : componentBatch) {
      Component* component = handle.Get();
      if (!component) continue;
      auto& list = component->node_->components_;
      auto it = std::find_if(list.begin(), list.end(),
                             [&](const auto& c) { return c.get() == component; });
      if (it == list.end()) continue;
      components.push_back(std::move(*it));
      list.erase(it);
    }
  }
  // Components removed singly go before the nodes, so the node each came from is still alive.
  components.clear();
  nodes.clear();
}

// --- Scenes ---

void Runtime::RegisterScene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

bool Runtime::HasScene(std::string_view name) const {
  return scenes_.find(name) != scenes_.end();
}

void Runtime::LoadScene(std::string name) {
  if (!HasScene(name)) {
    Log::Error("Runtime: no scene named {}", name);
    return;
  }
  // Only noted here; EndFrame does the swap. The last known name given before then wins.
  pendingScene_ = std::move(name);
}

void Runtime::BuildScene() {
  auto it = scenes_.find(sceneName_);
  if (it == scenes_.end()) return;
  // In force until this function returns. A builder that throws leaves the nodes it had made, and
  // EndFrame still raises SceneLoaded.
  HookHold hold(*this);
  Guarded("Scene", [&] { it->second(*sceneRoot_); });
}

void Runtime::KeepAcrossScenes(Node& node) {
  if (node.IsDescendantOf(*persistentRoot_)) return;
  node.SetParent(*persistentRoot_, false);
}

Node* Runtime::Find(std::string_view path) const {
  if (Node* found = sceneRoot_->Find(path)) return found;
  return persistentRoot_->Find(path);
}

Node* Runtime::FindByName(std::string_view name) const {
  if (Node* found = sceneRoot_->FindDescendant(name)) return found;
  return persistentRoot_->FindDescendant(name);
}

// --- Drawing and hit testing ---

float Runtime::DisplayScale() const {
  // The smaller ratio makes the whole reference fit: a 960 x 1080 window gives min(0.5, 1) = 0.5.
  return std::min(static_cast<float>(windowWidth_) / Canvas::kDefaultReference.x,
                  static_cast<float>(windowHeight_) / Canvas::kDefaultReference.y);
}

std::optional<Texture> Runtime::LoadImage(const std::string& resourcePath, float pixelsPerUnit) {
  if (!graphics_ || resourcePath.empty()) return std::nullopt;
  return graphics_->LoadImage(resourcePath, pixelsPerUnit);
}

void Runtime::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
    canvases_.push_back(&canvas);
  }
  RequestRedraw();
}

void Runtime::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  RequestRedraw();
}

void Runtime::AddOverlay(Overlay& overlay) {
  if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end()) {
    overlays_.push_back(&overlay);
  }
  RequestRedraw();
}

void Runtime::RemoveOverlay(Overlay& overlay) {
  std::erase(overlays_, &overlay);
  RequestRedraw();
}

std::vector<Canvas*> Runtime::Canvases() const {
  std::vector<Canvas*> sorted;
  for (Canvas* canvas : canvases_) {
    if (canvas->IsActiveAndEnabled()) sorted.push_back(canvas);
  }
  // Stable, so canvases of equal order keep the order they were added in and the later one draws
  // in front.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Canvas* a, const Canvas* b) {
    return a->SortingOrder() < b->SortingOrder();
  });
  return sorted;
}

// Visits each shown node before its children and the canvases from back to front, so a later visit
// lies in front of an earlier one. Visitors get the state with the node's own groups and mask
// already applied.
template <typename Visit>
void Runtime::Walk(Visit&& visit) const {
  const Node* top = nullptr;
  auto descend = [&visit, &top](auto& self, const Node& node, WalkState state) -> void {
    if (!node.activeSelf_ || node.destroyRequested_) return;
    if (node.canvasMatrix_ && &node != top) return;  // a canvas inside: visited in its own turn
    // A canvas matrix replaces the inherited transform; other nodes multiply onto their parent's.
    state.world = node.canvasMatrix_ ? *node.canvasMatrix_ : state.world * node.LocalMatrix();
    for (const auto& component : node.components_) {
      if (!component->IsActiveAndEnabled()) continue;
      if (auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
        state.alpha *= group->Alpha();
        state.raycasts = state.raycasts && group->BlocksRaycasts();
      } else if (dynamic_cast<const RectMask*>(component.get())) {
        Rect bounds = ScreenBounds(node, state.world);
        state.clip = state.clip ? Intersect(*state.clip, bounds) : bounds;
      }
    }
    visit(node, state);
    for (const auto& child : node.children_) self(self, *child, state);
  };
  for (Canvas* canvas : Canvases()) {
    top = &canvas->GetNode();
    descend(descend, *top, CanvasStart(*top));
  }
}

const DrawList& Runtime::BuildDrawList() {
  // Cleared first, so a redraw requested while drawing holds for the next frame.
  redraw_ = false;
  drawList_.Clear();
  for (Canvas* canvas : Canvases()) {
    FillContext context{graphics_, canvas->ScaleFactor()};
    auto emit = [&](const Node& node, const WalkState& state) {
      if (state.alpha <= 0) return;
      if (state.clip && (state.clip->width <= 0 || state.clip->height <= 0)) return;
      for (const auto& component : node.components_) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || !graphic->IsActiveAndEnabled()) continue;
        Rgba tint = graphic->VertexColor(state.alpha);
        if (tint.a == 0) continue;
        const MeshBuilder& mesh = graphic->Mesh(context);
        if (mesh.Empty()) continue;
        // Mesh indices count from the mesh's own start; with 8 vertices already listed, index 2
        // becomes 10.
        auto base = static_cast<int>(drawList_.vertices.size());
        for (const auto& v : mesh.Vertices()) {
          Vec2 p = state.world.Apply(v.position);
          Rgba c{Multiply(v.color.r, tint.r), Multiply(v.color.g, tint.g),
                 Multiply(v.color.b, tint.b), Multiply(v.color.a, tint.a)};
          drawList_.vertices.push_back({p.x, p.y, c, v.uv.x, v.uv.y});
        }
        std::optional<PixelRect> clip;
        if (state.clip) clip = ToPixels(*state.clip);
        for (const auto& batch : mesh.Batches()) {
          auto first = static_cast<std::uint32_t>(drawList_.indices.size());
          for (std::uint32_t i = 0; i < batch.indexCount; ++i) {
            drawList_.indices.push_back(base +
                                        static_cast<int>(mesh.Indices()[batch.firstIndex + i]));
          }
          auto& commands = drawList_.commands;
          // Adjacent batches with the same texture and clip share a command: two of 6 indices
          // become one of 12. Only the last command is compared, as merging across others would
          // change the drawing order.
          if (!commands.empty() && commands.back().texture == batch.texture &&
              commands.back().clip == clip &&
              commands.back().firstIndex + commands.back().indexCount == first) {
            commands.back().indexCount += batch.indexCount;
          } else {
            commands.push_back({batch.texture, first, batch.indexCount, clip});
          }
        }
      }
    };
    // Walk visits every canvas; draw this one's tree only, less the canvases inside it.
    auto descend = [&](auto& self, const Node& node, WalkState state) -> void {
      if (!node.activeSelf_ || node.destroyRequested_) return;
      if (node.canvasMatrix_ && &node != &canvas->GetNode()) return;
      state.world = node.canvasMatrix_ ? *node.canvasMatrix_ : state.world * node.LocalMatrix();
      for (const auto& component : node.components_) {
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
          state.alpha *= group->Alpha();
        } else if (dynamic_cast<const RectMask*>(component.get())) {
          Rect bounds = ScreenBounds(node, state.world);
          state.clip = state.clip ? Intersect(*state.clip, bounds) : bounds;
        }
      }
      if (state.alpha <= 0) return;  // nothing below can show
      emit(node, state);
      for (const auto& child : node.children_) self(self, *child, state);
    };
    descend(descend, canvas->GetNode(), CanvasStart(canvas->GetNode()));
  }
  OverlayPainter painter(drawList_,
                         {static_cast<float>(windowWidth_), static_cast<float>(windowHeight_)});
  // Painted after the canvases into the same list, which puts them in front; the copy keeps the
  // loop valid if a Paint changes the list.
  for (Overlay* overlay : std::vector<Overlay*>(overlays_)) {
    if (overlay->IsActiveAndEnabled()) Guarded("Overlay", [&] { overlay->Paint(painter); });
  }
  return drawList_;
}

Node* Runtime::HitTest(Vec2 pixel) const {
  // Each match overwrites the one before, so the frontmost node remains. Alpha isn't tested, so a
  // fully transparent target is still hit.
  Node* hit = nullptr;
  Walk([&](const Node& node, const WalkState& state) {
    if (!state.raycasts) return;
    if (state.clip && !state.clip->Contains(pixel)) return;
    for (const auto& component : node.components_) {
      auto* graphic = dynamic_cast<const Graphic*>(component.get());
      if (!graphic || !graphic->RaycastTarget() || !graphic->IsActiveAndEnabled()) continue;
      Vec2 local;
      // The window point is taken into the node's own space, so a rotated node is tested by its
      // true shape and not by its bounds.
      if (state.world.InvertPlanar(pixel, local) && node.LocalRect().Contains(local)) {
        hit = const_cast<Node*>(&node);
        return;
      }
    }
  });
  return hit;
}

}  // namespace Engine
