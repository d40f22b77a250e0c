#pragma once

#include <cstdint>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"

// A glow behind a spot where the player can act: it fades in, pulses between two transparencies,
// fades out, and on a "present" entrance swells once and settles back. It animates in fixed steps.
class CardHighlighter : public Engine::Component {
 public:
  enum class State : std::int32_t {
    None = 0,
    Present = 1,
    Pulse = 2,
    Flash = 3,
    FadeIn = 4,
    FadeOut = 5
  };

  float presentTime = 1;
  float presentScaleTime = 0.5f;
  float fadeTime = 0.2f;
  float pulseTime = 2.5f;
  float alphaLow = 128;
  float alphaHigh = 255;
  float scaleModifier = 0.1f;

  State GetState() const { return state_; }
  float CurrentAlpha() const { return currentAlpha_; }

  void Present(float delay);
  void Show();
  void Hide();
  // Drops the highlight at once: idle, transparent, at its rest scale (the object stays shown).
  void Clear();
  void Resize(float width, float height);
  float Width() const;
  float Height() const;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void Initialize();
  void InitializeScale();
  void ApplyColor();
  void ScaleStep();
  void AlphaStep();
  void StartPulse();
  Engine::Routine PresentAfter(float delay);

  State state_ = State::None;
  bool isInitialized_ = false;
  Engine::Handle<Engine::Image> image_;
  float presentSpeed_ = 0, fadeSpeed_ = 0, pulseSpeed_ = 0;
  float currentAlpha_ = 0;
  float currentScaleX_ = 1, currentScaleY_ = 1;
  float scaleSpeedX_ = 0, scaleSpeedY_ = 0;
  float scaleMinTargetX_ = 1, scaleMinTargetY_ = 1;
  float scaleMaxTargetX_ = 1, scaleMaxTargetY_ = 1;
};
