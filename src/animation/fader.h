#pragma once

#include <optional>

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/sprite.h"

// Lays a copy of the object's picture (or of FadeSprite) over it and fades that copy in, holds
// it and fades it out, in cycles. The settings are read once, when the component wakes, so the
// template sets them while it builds the object: from then on FadeIn and FadeOut hold the opacity
// change a step, FadeDelay and FadeLoopDelay the steps left, and Colour the copy's current tint
// and opacity.
class Fader : public Engine::Component {
 public:
  std::optional<Engine::Sprite> FadeSprite;  // the copy's picture; else the object's own image
  float FadeIn = 0;                          // seconds (0 to 50); 0 = appear at once
  bool RandomFadeIn = false;
  float FadeDelay = 0;  // seconds to hold (0 to 500)
  bool RandomFadeDelay = false;
  float FadeOut = 0;  // seconds (0 to 50); 0 = no fade-out
  bool RandomFadeOut = false;
  float FadeLoopDelay = 0;                        // seconds before each cycle (0 to 1000)
  bool BurstFader = false;                        // one cycle only, then the object is deactivated
  Engine::Color Colour = Engine::Color::White();  // tint; its alpha is the target opacity
  bool Active = false;
  Engine::Event<> fadeComplete;  // a single cycle has ended

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void CreateCopy();
  void ResetCycle();

  Engine::Handle<Engine::Node> obj_;
  Engine::Handle<Engine::Image> img_;
  Engine::Color colourSet_;
  float fadeInSet_ = 0;
  float fadeDelaySet_ = 0;
  float fadeOutSet_ = 0;
  float fadeLoopDelaySet_ = 0;
  bool validFader_ = false;
  float alphaTarget_ = 1;
};
