/*
 * Fades the screen between scenes and fits the canvases' reference resolution to the window. Awake
 * makes an instance the current one, on which the static functions act. An animated transition
 * turns the fade upward and starts a routine that loads the scene after a wait; meanwhile Update
 * moves the opacity and Paint draws it over the screen. OnEnable turns the fade downward again.
 */
#include "core/ui_manager.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"

namespace {

constexpr float kWideWidth = 1920;
constexpr float kStandardHeight = 1080;
constexpr float kTallHeight = 1200;
constexpr float kTallestHeight = 1500;

}  // namespace

// Gives a reference only for windows wider than 16:9; 1920x1080 gets none. 2400x1080 is used as it
// is. Other sizes are scaled to a height of 1080, or 1200 for large windows: 1600x800 gives
// 2160x1080, and 2560x1300 gives about 2363x1200.
std::optional<Engine::Vec2> UIManager::ReferenceFor(int width, int height) {
  auto w = static_cast<float>(width);
  auto h = static_cast<float>(height);
  if (w <= 0 || h * kWideWidth / w >= kStandardHeight) return std::nullopt;
  if (w >= kWideWidth && h >= kStandardHeight && h <= kTallHeight) return Engine::Vec2{w, h};
  float target =
      w >= kWideWidth && h >= kTallHeight && h <= kTallestHeight ? kTallHeight : kStandardHeight;
  return Engine::Vec2{w * target / h, target};
}

void UIManager::Awake() {
  current_ = this;
}

void UIManager::Start() {
  if (borders) borders->SetActive(false);
}

void UIManager::OnEnable() {
  Overlay::OnEnable();
  // A new scene shows without an overlay.
  fadeDir_ = -1;
  isFadeVisible_ = true;
  // Forgets the last window size, so that the next CheckScreen fits the canvases again.
  lastSafeArea_ = {};
}

void UIManager::OnDisable() {
  Overlay::OnDisable();
}

void UIManager::OnDestroy() {
  // Another manager may have become current in its Awake before this one is destroyed; its
  // registration must stay.
  if (current_ == this) current_ = nullptr;
}

void UIManager::Update() {
  // Comes before the early return, so the canvases follow the window even without a fade texture.
  CheckScreen();
  if (!fadeOutTexture || !isFadeVisible_) return;
  float before = alpha_;
  alpha_ = std::clamp(alpha_ + fadeDir_ * fadeSpeed * GetRuntime().Time().deltaTime, 0.0f, 1.0f);
  // The clamp holds the opacity at 0 or 1 once the fade is done, and then no more redraws are
  // requested.
  if (alpha_ != before) GetRuntime().RequestRedraw();
}

void UIManager::CheckScreen() {
  Engine::Runtime& runtime = GetRuntime();
  Engine::PixelRect screen{0, 0, runtime.WindowWidth(), runtime.WindowHeight()};
  if (screen == lastSafeArea_) return;
  // Recorded before the reference is worked out, so a window that gets none is not examined again
  // each frame.
  lastSafeArea_ = screen;
  std::optional<Engine::Vec2> reference = ReferenceFor(screen.width, screen.height);
  if (!reference) return;
  for (Engine::Canvas* canvas : runtime.Canvases()) {
    bool background = std::any_of(backgrounds.begin(), backgrounds.end(),
                                  [canvas](const auto& kept) { return kept.Get() == canvas; });
    // Canvases listed in `backgrounds` keep their own resolution.
    if (!background) canvas->SetReferenceResolution(*reference);
  }
}

void UIManager::Paint(Engine::OverlayPainter& painter) {
  if (!fadeOutTexture || !isFadeVisible_ || alpha_ <= 0) return;
  Engine::Vec2 size = painter.ScreenSize();
  painter.Fill({0, 0, size.x, size.y},
               Engine::Rgba{255, 255, 255, static_cast<std::uint8_t>(alpha_ * 255.0f)},
               fadeOutTexture->id);
}

void UIManager::UpdateFadeVisibility(bool visible) {
  if (current_ == nullptr) return;
  current_->isFadeVisible_ = visible;
  current_->GetRuntime().RequestRedraw();
}

bool UIManager::TransitionToScene(std::string scene, bool animated, bool displayAd) {
  UIManager* manager = current_;
  if (manager == nullptr) {
    Engine::Log::Error("UIManager: no scene transition here to change to {}", scene);
    return false;
  }
  if (animated && manager->fadeOutTexture) {
    // The scene's name is moved into the routine below, so the error message needs this copy.
    const std::string name = scene;
    if (manager->StartRoutine(manager->FadeAndLoad(std::move(scene), displayAd)) == 0) {
      Engine::Log::Error("UIManager: the fade to {} could not start", name);
      return false;
    }
    // The fade turns only after the routine has started; otherwise a failed start would darken the
    // screen with no scene to follow.
    manager->fadeDir_ = 1;
    manager->isFadeVisible_ = true;
    return true;
  }
  manager->Load(std::move(scene), displayAd);
  return true;
}

// Takes the scene by value, so that the coroutine owns the text throughout its wait.
Engine::Routine UIManager::FadeAndLoad(std::string scene, bool displayAd) {
  co_await Engine::Seconds(fadeSpeed);
  Load(std::move(scene), displayAd);
}

void UIManager::Load(std::string scene, bool displayAd) {
  Engine::Runtime& runtime = GetRuntime();
  if (displayAd && interstitial) {
    Engine::Runtime* target = &runtime;
    // The scene loads when `interstitial` runs this callback. It captures the runtime and a copy
    // of the name but not the manager, so it does not depend on the manager still existing; the
    // runtime must.
    interstitial([target, scene] { target->LoadScene(scene); });
    return;
  }
  runtime.LoadScene(std::move(scene));
}
