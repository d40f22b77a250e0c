#pragma once

#include "animation/pop.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

// The lobby's one-time word on online play: how a match is found, what is at stake and how
// friends meet. Its button slides it out, and the end of the slide raises `AlertDone`.
class OnlineIntroDialog final : public Engine::Component {
 public:
  // A full-size child of `parent` named "OnlineIntroDialog", sliding in.
  static OnlineIntroDialog& Create(Engine::Node& parent);

  Engine::Event<> AlertDone;

  void ContinueTapped();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();

 private:
  Engine::Handle<Pop> pop_;
  bool leaving_ = false;
};
