#pragma once

#include "platform/base/event.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

// The notice that no rewarded video is ready just now, with one button to carry on. It slides in
// when it is created and raises `AlertDone` once it has slid out; the presenter then destroys it.
class NoVideosAlert final : public Engine::Component {
 public:
  // A full-size child of `parent` named "NoVideosAlert": the shade "Shade" under the frame, and
  // the buttons "ContinueButton" and "Close".
  static NoVideosAlert& Create(Engine::Node& parent);

  Engine::Event<> AlertDone;

  void ContinueSelected();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();

 private:
  bool leaving_ = false;
};
