/*
 * Counts fixed steps to jolt the node's scale around a stored base. Enabling starts a routine that
 * calls Kick at the end of the frame; Kick loads the running values from the stored settings, and
 * FixedUpdate uses them up and calls Kick again after the pause.
 */
#include "animation/bouncer.h"

#include <cmath>

#include "animation/steps.h"
#include "platform/scene/node.h"

void Bouncer::OnEnable() {
  StartRoutine(Begin());
}

void Bouncer::OnDisable() {
  initialized_ = false;
  // The next start takes the object's scale as its base: leave it unjolted.
  if (bouncing_) GetNode().SetLocalScale(scale_);
}

Engine::Routine Bouncer::Begin() {
  co_await Engine::EndOfFrame();
  if (!initialized_) {
    Kick();
    initialized_ = true;
  }
}

void Bouncer::Kick() {
  currentFps_ = Animation::StepsPerSecond(*this);
  scale_ = GetNode().LocalScale();
  // The public fields are settings only on the first Kick. They are overwritten below, so reading
  // them again would multiply by the step rate twice.
  if (!storedUserSettings_) {
    bounceMaxSet_ = BounceMax;
    bounceSpeedSet_ = BounceSpeed;
    bounceRestartDelaySet_ = BounceRestartDelay;
    storedUserSettings_ = true;
  }
  BounceMax = bounceMaxSet_;
  BounceSpeed = bounceSpeedSet_ * currentFps_;
  BounceRestartDelay =
      RandomBounceDelay
          ? currentFps_ * std::trunc(bounceRestartDelaySet_ * Animation::RandomFactor(GetRandom()))
          : bounceRestartDelaySet_ * currentFps_;
  bouncing_ = true;
  Active = true;
}

void Bouncer::FixedUpdate() {
  if (!Active) return;
  Engine::Node& node = GetNode();
  if (bouncing_) {
    // An amplitude of length 1 goes to 0.75, 0.5625 and 0.42: three jolts, then the burst is
    // spent.
    if (BounceMax.Length() > kSpentAmplitude) {
      float countdown = BounceSpeed;
      BounceSpeed -= 1;
      if (countdown <= 0) {
        BounceMax = BounceMax * kJoltFactor;
        BounceSpeed = bounceSpeedSet_ * currentFps_;
        node.SetLocalScale(scale_ + BounceMax * kScalePerAmplitude);
      }
    } else {
      if (BurstBounce) Active = false;
      bouncing_ = false;
      node.SetLocalScale(scale_);
    }
  }
  // A single burst stays over: no restart once the behaviour has stopped.
  if (!bouncing_ && Active) {
    float countdown = BounceRestartDelay;
    BounceRestartDelay -= 1;
    if (countdown <= 0) Kick();
  }
  if (!Active) StoppedMoving.Raise();
}
