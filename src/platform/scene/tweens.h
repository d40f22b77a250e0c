#pragma once

#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/geometry.h"

namespace Engine {

class Node;

// Tweens of nodes: each eases out exponentially over its time and reports no completion. A newer
// tween of the same kind on a node replaces the older one; a node's tweens end with it.
class Tweens {
 public:
  static constexpr float kRotateSeconds = 0.25f;

  // Moves to a local position.
  void MoveLocal(Node& node, Vec3 target, float seconds);
  // Turns to absolute Euler angles (degrees) of the node's local rotation.
  void RotateTo(Node& node, Vec3 eulerDegrees, float seconds = kRotateSeconds);
  // Scales along x to a value.
  void ScaleX(Node& node, float target, float seconds);
  // Stops every tween of the node where it is.
  void Stop(const Node& node);
  bool IsTweening(const Node& node) const;
  std::size_t Count() const { return tweens_.size(); }

  // The runtime calls this once a frame.
  void Advance(float deltaSeconds);

  // The easing curve: 0 at 0, 1 at 1, fast at first.
  static float EaseOutExpo(float t);

 private:
  enum class Kind { Move, Rotate, ScaleX };
  struct Tween {
    Handle<Node> node;
    Kind kind;
    Vec3 from;
    Vec3 to;
    float elapsed = 0;
    float duration = 0;
  };
  void Add(Node& node, Kind kind, Vec3 from, Vec3 to, float seconds);
  static void Apply(Node& node, Kind kind, Vec3 value);

  std::vector<Tween> tweens_;
};

}  // namespace Engine
