#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/clock.h"
#include "platform/scene/geometry.h"
#include "platform/scene/input_events.h"

namespace Engine {

class Node;
class Runtime;

// Drives a runtime without a window, for tests: frames on a virtual clock, input injected
// through the real hit testing, and what the screen shows read back. It draws only when asked.
class Driver {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60;

  Driver(Runtime& runtime, VirtualClock& clock) : runtime_(runtime), clock_(clock) {}

  Runtime& GetRuntime() const { return runtime_; }
  // Runs after every frame, as the program's own end of frame does (saving what it wrote).
  void SetFrameEnd(std::function<void()> hook) { frameEnd_ = std::move(hook); }

  // One frame of `seconds`: the clock moves, then the frame runs (without drawing).
  void Frame(double seconds = kFrameSeconds);
  void Frames(int count, double seconds = kFrameSeconds);
  // Frames until at least `seconds` have passed.
  void Advance(double seconds, double frameSeconds = kFrameSeconds);

  // A node by path from the scene's top, or by name anywhere; none when missing.
  Node* Find(std::string_view path) const;
  Node* FindByName(std::string_view name) const;

  // Presses and releases the pointer at the node's centre; true when the hit testing found the
  // node (or something inside it) on top there.
  bool Tap(const Node& node, std::int64_t pointer = kMousePointer);
  void TapAt(Vec2 pixel, std::int64_t pointer = kMousePointer);
  // Presses at the node's centre, moves by `pixels` in `steps` moves (one frame each), releases.
  void Drag(const Node& node, Vec2 pixels, int steps = 10, std::int64_t pointer = kMousePointer);
  void Type(std::string_view utf8);
  void Press(Key key);

  // Whether the node is active in the hierarchy, not destroyed and not faded out.
  bool IsShown(const Node& node) const;
  // The texts of the shown text components, in drawing order.
  std::vector<std::string> TextsShown() const;

 private:
  Runtime& runtime_;
  VirtualClock& clock_;
  std::function<void()> frameEnd_;
};

}  // namespace Engine
