#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/sprite.h"

// Steps through a list of sprites on the object's own image (or on a child image it makes),
// optionally following frame sequences with random restarts and waits between them. It starts
// once, a frame after its first enabling; enabled again, it goes on where it stopped.
class Framer : public Engine::Component {
 public:
  std::vector<Engine::Sprite> Frame;
  // Frame sequences, each beginning with -1: (-1, 0, 1, 2, -1, 3, 4).
  std::vector<int> Seq;
  int CurrentFrame = 0;          // the frame shown first
  bool RandomFrame = false;      // a random frame at the start and at every advance
  float AnimationSpeed = 0;      // seconds a frame (0 to 50)
  float SequenceDelay = 0;       // seconds to wait after the last frame or between sequences
  bool RandomDelay = false;      // random factor on that wait, in whole steps
  bool AnimateOnce = false;      // without sequences: stop after the last frame
  bool AnimateOnEnable = false;  // skip the first wait
  Engine::Color AnimationColor = Engine::Color::White();  // colour of a created child image
  bool Active = false;

 protected:
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  Engine::Routine Begin();
  void Kick();
  void StartWait();
  int RandomFrameNumber();
  void Advance();

  Engine::Handle<Engine::Node> obj_;
  Engine::Handle<Engine::Image> img_;
  bool initialized_ = false;
  float animationSpeedRestore_ = 0;
  float animationSpeedSet_ = 0;
  int animationFrameSet_ = 0;
  float sequenceDelayRestore_ = 0;
  float sequenceDelaySet_ = 0;
  std::size_t seqIndex_ = 0;
  std::vector<std::size_t> seqI_;  // positions of the -1 markers in Seq
};
