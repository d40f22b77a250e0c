#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/random.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/runtime.h"

// What every animation behaviour shares: time counted in fixed steps, the random factor, the sine
// ease, the constant-speed move and the arrival test.
namespace Animation {

// Bounds of the random factor; both are included.
inline constexpr float kRndLo = 0.5f;
inline constexpr float kRndHi = 1.5f;
// An object within this distance of its target has arrived (units of its parent's space).
inline constexpr float kArrival = 1.0f;

// Fixed steps in one second of game time.
inline float StepsPerSecond(const Engine::Component& component) {
  return 1.0f / component.Time().fixedDeltaTime;
}

inline float FixedStep(const Engine::Component& component) {
  return component.Time().fixedDeltaTime;
}

inline float RandomFactor(Engine::Random& random) {
  return random.Range(kRndLo, kRndHi);
}

// A random real number between two bounds given in either order, both included (a setting may
// put the larger one first, as a negative gravity does in "between -g and +g").
inline float Between(Engine::Random& random, float a, float b) {
  return random.Range(std::min(a, b), std::max(a, b));
}

// A vector counts as zero when its squared length is below 1e-10.
inline bool IsZero(Engine::Vec2 v) {
  return v.x * v.x + v.y * v.y < 1e-10f;
}
inline bool IsZero(Engine::Vec3 v) {
  return v.x * v.x + v.y * v.y + v.z * v.z < 1e-10f;
}

inline bool Arrived(Engine::Vec3 position, Engine::Vec3 target) {
  return Engine::Distance(position, target) <= kArrival;
}

// The sine ease: `elapsed` seconds into a slide of `duration` from `start` to `end`; fast at
// first, slowing toward the end. A slide without duration is already over.
inline Engine::Vec3 SineEase(Engine::Vec3 start, Engine::Vec3 end, float elapsed, float duration) {
  float p = duration > 0 ? std::sin(elapsed / duration * std::numbers::pi_v<float> / 2) : 1.0f;
  p = std::clamp(p, 0.0f, 1.0f);
  return start + (end - start) * p;
}

// At most `step` toward the target, landing on it when nearer than that.
inline Engine::Vec3 MoveTowards(Engine::Vec3 from, Engine::Vec3 to, float step) {
  Engine::Vec3 delta = to - from;
  float length = delta.Length();
  if (length <= step || length == 0) return to;
  return from + delta * (step / length);
}

}  // namespace Animation
