/*
 * Runs a glow as a small state machine: calls such as `Show` and `Hide` pick a state, and each
 * fixed step then moves the scale and the alpha towards what that state wants. An entrance or a
 * fade-in hands over to a pulse once alpha reaches its top, and a fade-out ends in the idle state,
 * where steps do nothing. The alpha speeds are worked out per step at initialization, so a later
 * change to the public times doesn't reach them by itself.
 */
#include "table/cards/card_highlighter.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"

void CardHighlighter::Awake() {
  Initialize();
}

void CardHighlighter::Initialize() {
  isInitialized_ = true;
  image_ = GetNode().GetComponent<Engine::Image>();
  if (!image_) {
    Engine::Log::Warning("Highlighter: Missing Highlighter Image on {}", GetNode().Name());
  }
  ApplyColor();
  const float stepsPerSecond = 1.0f / Engine::Runtime::kFixedStep;
  // Alpha runs from 0 to 255 here. If the fixed step were 0.02 s, there would be 50 steps a
  // second, and a 1 s entrance would add 255 / 50 = 5.1 per step.
  presentSpeed_ = alphaHigh / (presentTime * stepsPerSecond);
  fadeSpeed_ = alphaHigh / (fadeTime * stepsPerSecond);
  pulseSpeed_ = (alphaHigh - alphaLow) / (pulseTime * stepsPerSecond);
  InitializeScale();
}

void CardHighlighter::InitializeScale() {
  const Engine::Vec3 scale = GetNode().LocalScale();
  // The scale the node has now becomes its rest scale. `PresentAfter` calls this again, which also
  // turns the speeds positive for a new swell.
  currentScaleX_ = scaleMinTargetX_ = scale.x;
  currentScaleY_ = scaleMinTargetY_ = scale.y;
  const float w = Width(), h = Height();
  // A 200 by 100 highlight with a modifier of 0.1 gets 0.05 across and 0.1 down, which is 10 units
  // each way.
  float mx = scaleModifier, my = scaleModifier;
  // Both sides grow by the same length: the modifier times the shorter side.
  if (w > h) mx = scaleModifier * h / w;
  if (h > w) my = scaleModifier * w / h;
  const float steps = presentScaleTime / Engine::Runtime::kFixedStep;
  scaleSpeedX_ = mx / steps;
  scaleSpeedY_ = my / steps;
  scaleMaxTargetX_ = scaleMinTargetX_ + mx;
  scaleMaxTargetY_ = scaleMinTargetY_ + my;
}

void CardHighlighter::ApplyColor() {
  if (!image_) return;
  const float alpha = std::trunc(currentAlpha_);
  image_->SetColor({1, 1, 1, alpha / 255.0f});
}

void CardHighlighter::Present(float delay) {
  GetNode().SetActive(true);
  StartRoutine(PresentAfter(delay));
}

Engine::Routine CardHighlighter::PresentAfter(float delay) {
  co_await Engine::Seconds(delay);
  state_ = State::Present;
  InitializeScale();
}

void CardHighlighter::Show() {
  GetNode().SetActive(true);
  // A highlight that is already pulsing or fading in isn't restarted; one that is fading out turns
  // round from its current alpha.
  if (state_ != State::Pulse && state_ != State::FadeIn) state_ = State::FadeIn;
}

void CardHighlighter::Hide() {
  // An idle highlight stays idle: at alpha 0 the fade-out step does nothing, so it would not get
  // back to `None`.
  if (state_ != State::None) state_ = State::FadeOut;
}

void CardHighlighter::Clear() {
  // Before initialization there is no image to make transparent and no measured rest scale to
  // return to.
  if (!isInitialized_) Initialize();
  state_ = State::None;
  currentAlpha_ = 0;
  ApplyColor();
  currentScaleX_ = scaleMinTargetX_;
  currentScaleY_ = scaleMinTargetY_;
  GetNode().SetLocalScale({scaleMinTargetX_, scaleMinTargetY_, 1});
}

void CardHighlighter::Resize(float width, float height) {
  GetNode().SetSize({width, height});
}
float CardHighlighter::Width() const {
  return GetNode().Size().x;
}
float CardHighlighter::Height() const {
  return GetNode().Size().y;
}

void CardHighlighter::FixedUpdate() {
  if (state_ == State::None) return;
  ScaleStep();
  AlphaStep();
}

void CardHighlighter::ScaleStep() {
  if (state_ != State::Present) {
    // X decides for both axes, since they move in step and reach their ends together.
    if (currentScaleX_ <= scaleMinTargetX_) return;
    // Outside the entrance a swollen highlight shrinks back.
    if (scaleSpeedX_ > 0) {
      scaleSpeedX_ = -scaleSpeedX_;
      scaleSpeedY_ = -scaleSpeedY_;
    }
  }
  if (!(scaleMaxTargetX_ > scaleMinTargetX_) && !(scaleMaxTargetY_ > scaleMinTargetY_)) return;
  currentScaleX_ += scaleSpeedX_;
  currentScaleY_ += scaleSpeedY_;
  if (currentScaleX_ >= scaleMaxTargetX_) {
    scaleSpeedX_ = -scaleSpeedX_;
    scaleSpeedY_ = -scaleSpeedY_;
    currentScaleX_ = scaleMaxTargetX_;
    currentScaleY_ = scaleMaxTargetY_;
  }
  // The speed stays negative here, so the following steps end at the rest scale again and the
  // entrance swells only once.
  if (currentScaleX_ < scaleMinTargetX_) {
    currentScaleX_ = scaleMinTargetX_;
    currentScaleY_ = scaleMinTargetY_;
  }
  GetNode().SetLocalScale({currentScaleX_, currentScaleY_, 1});
}

void CardHighlighter::StartPulse() {
  state_ = State::Pulse;
  // The pulse starts at its top, so it must first move down, whatever sign an earlier pulse left.
  pulseSpeed_ = -std::abs(pulseSpeed_);
  currentAlpha_ = alphaHigh;
}

void CardHighlighter::AlphaStep() {
  switch (state_) {
    case State::Present:
      if (presentSpeed_ > 0) {
        currentAlpha_ += presentSpeed_;
        if (currentAlpha_ >= alphaHigh) StartPulse();
        ApplyColor();
      }
      break;
    case State::Pulse:
      currentAlpha_ += pulseSpeed_;
      if (currentAlpha_ >= alphaHigh) {
        pulseSpeed_ = -pulseSpeed_;
        currentAlpha_ = alphaHigh;
      } else if (currentAlpha_ <= alphaLow) {
        pulseSpeed_ = -pulseSpeed_;
        currentAlpha_ = alphaLow;
      }
      ApplyColor();
      break;
    case State::FadeIn:
      if (currentAlpha_ < alphaHigh) {
        currentAlpha_ += fadeSpeed_;
        if (currentAlpha_ >= alphaHigh) StartPulse();
        ApplyColor();
      }
      break;
    case State::FadeOut:
      if (currentAlpha_ > 0) {
        currentAlpha_ -= fadeSpeed_;
        if (currentAlpha_ <= 0) {
          currentAlpha_ = 0;
          state_ = State::None;
        }
        ApplyColor();
      }
      break;
    case State::None:
    case State::Flash:
      break;
  }
}
