#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/random.h"
#include "support/app_driver.h"

namespace Testing {

// Input as a restless player gives it, from a seed: taps (mostly on buttons and other things
// that take them), drags from anything shown to anywhere, Escape, window resizes, and frames of
// varied length in between, so that input also lands in the middle of animations. Every action
// goes through the real hit testing. The same seed gives the same run.
class Monkey {
 public:
  Monkey(AppDriver& driver, std::uint64_t seed) : driver_(driver), random_(seed) {}

  // One action, then one to a few frames.
  void Step();
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Step();
  }

  // What the last steps did, newest last, for a failure message.
  std::string Recent() const;

 private:
  void TapSomethingTappable();
  void TapAnywhere();
  void DragSomething();
  void Resize();
  Engine::Vec2 AnyPoint();
  void Note(std::string action);

  AppDriver& driver_;
  Engine::Random random_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::string> recent_;
};

}  // namespace Testing
