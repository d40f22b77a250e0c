#pragma once

#include "platform/base/event.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"

// Makes an object pulse: bursts of jolts to its scale, each jolt the previous one times -0.75,
// until the amplitude is spent; then a pause and the next burst, or, with BurstBounce, the end.
// From the first start on, BounceMax, BounceSpeed and BounceRestartDelay hold the running
// amplitude and counters (in steps); the template's values are kept aside.
class Bouncer : public Engine::Component {
 public:
  Engine::Vec3 BounceMax;          // first jolt's amplitude per axis of the scale (scaled by 0.05)
  float BounceSpeed = 0;           // seconds between two jolts (0 to 25)
  float BounceRestartDelay = 0;    // seconds between two bursts (0 to 1000)
  bool RandomBounceDelay = false;  // random factor on that delay, in whole seconds
  bool BurstBounce = false;        // one burst only
  bool Active = false;
  Engine::Event<> StoppedMoving;  // a single burst has ended

  static constexpr float kJoltFactor = -0.75f;
  static constexpr float kScalePerAmplitude = 0.05f;
  static constexpr float kSpentAmplitude = 0.5f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  Engine::Routine Begin();
  void Kick();

  Engine::Vec3 bounceMaxSet_;
  float bounceSpeedSet_ = 0;
  float bounceRestartDelaySet_ = 0;
  bool storedUserSettings_ = false;
  Engine::Vec3 scale_{1, 1, 1};
  float currentFps_ = 0;
  bool bouncing_ = false;
  bool initialized_ = false;
};
