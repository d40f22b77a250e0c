#pragma once

#include <functional>

namespace Engine {
class Driver;
}

namespace Bench {

// The work of one frame outside drawing, in milliseconds: the input delivered since the frame
// before, the update (starts, fixed steps, updates, tweens, timed sequences: the controller, the
// view's animations and the computer's thinking), the end of frame (end-of-frame sequences,
// destruction, scene loads) and the application's end of frame (its saves).
struct FrameWork {
  double input = 0;
  double update = 0;
  double end = 0;
  double save = 0;

  double Total() const { return input + update + end + save; }
};

// Times every frame that a test driver runs. The driver calls the runtime's input and frame
// entries itself; the linker routes those calls through this probe (see CMakeLists.txt), so that
// nothing the test does between frames, such as choosing the local seat's move, is counted. Only
// one probe may exist at a time.
class FrameProbe {
 public:
  // Takes over the driver's end of frame: `applicationEndFrame` runs there, timed, and then
  // `frameDone` with the frame's work. `beforeFrame`, when given, runs untimed before each frame.
  FrameProbe(Engine::Driver& driver, std::function<void()> applicationEndFrame,
             std::function<void(const FrameWork&)> frameDone,
             std::function<void()> beforeFrame = {});
  ~FrameProbe();
  FrameProbe(const FrameProbe&) = delete;
  FrameProbe& operator=(const FrameProbe&) = delete;

  // Called by the routed entries.
  void InputStarted();
  void InputEnded();
  void UpdateStarted();
  void UpdateEnded();
  void EndStarted();
  void EndEnded();

 private:
  void FrameEnded();

  Engine::Driver& driver_;
  std::function<void()> applicationEndFrame_;
  std::function<void(const FrameWork&)> frameDone_;
  std::function<void()> beforeFrame_;
  FrameWork work_;
  double inputMark_ = 0;
  double updateMark_ = 0;
  double endMark_ = 0;
};

}  // namespace Bench
