#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/canvas.h"
#include "platform/scene/graphics.h"
#include "platform/scene/overlay.h"
#include "platform/scene/routine.h"

// The scene transition of each scene: it changes scenes, behind a full-screen fade and an
// interstitial when asked, and fits the reference resolution of the scene's canvases to screens
// wider than 16:9, again whenever the window's size changes. The manager of the latest scene
// built serves the static operations, from the moment the scene is built: a tap that lands
// before the scene's first frame can already change scenes.
class UIManager : public Engine::Overlay {
 public:
  // Shows an interstitial and then calls `done`, whatever the result.
  using Interstitial = std::function<void(std::function<void()> done)>;

  // Settings made by the scene.
  std::optional<Engine::Texture> fadeOutTexture;
  float fadeSpeed = 0.3f;
  std::vector<Engine::Handle<Engine::Canvas>> backgrounds;
  Engine::Handle<Engine::Node> borders;
  // Until the advertising manager connects it, a wanted ad is skipped and the scene loads.
  Interstitial interstitial;

  static UIManager* Current() { return current_; }
  // False, with an error logged, when no change was started: no scene of the run has a manager
  // (a table scene), or the manager cannot run its fade.
  static bool TransitionToScene(std::string scene, bool animated, bool displayAd);
  static void UpdateFadeVisibility(bool visible);

  // The reference resolution for a screen wider than 16:9; none for 16:9 or narrower ones.
  static std::optional<Engine::Vec2> ReferenceFor(int width, int height);

  float Alpha() const { return alpha_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void Paint(Engine::OverlayPainter& painter) override;

 private:
  Engine::Routine FadeAndLoad(std::string scene, bool displayAd);
  void Load(std::string scene, bool displayAd);
  void CheckScreen();

  inline static UIManager* current_ = nullptr;

  float alpha_ = 0;
  float fadeDir_ = -1;
  bool isFadeVisible_ = true;
  Engine::PixelRect lastSafeArea_{};
};
