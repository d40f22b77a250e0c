#pragma once

#include "platform/base/event.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

// The short notice that a hand is over: a band across the table that fades in, holds and leaves by
// itself, or at once when the player taps anywhere. Either end raises `NotificationDone` once.
class RoundOverNotification final : public Engine::Component {
 public:
  static constexpr float kEnterSeconds = 0.4f;
  static constexpr float kHoldSeconds = 1.2f;
  static constexpr float kLeaveSeconds = 0.4f;

  // A full-size child of `parent`, named "RoundOverNotification".
  static RoundOverNotification& Create(Engine::Node& parent);

  Engine::Event<> NotificationDone;

  // Bound to a tap anywhere on the notice.
  void DoneButtonTapped();
  // Bound to the end of the band's own animation.
  void DismissAnimationDone();

 private:
  void Finish();

  bool done_ = false;
};
