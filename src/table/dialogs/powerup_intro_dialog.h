#pragma once

#include "animation/pop.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

// The joker powerup's tutorial: offers a free joker. Taking it raises `PowerupSelected` at once and
// then slides the dialog out; the end of the slide-out raises `AlertDone`.
class PowerupIntroDialog final : public Engine::Component {
 public:
  // A full-size child of `parent`, named "PowerupIntroDialog", sliding in.
  static PowerupIntroDialog& Create(Engine::Node& parent);

  Engine::Event<> PowerupSelected;
  Engine::Event<> AlertDone;

  // Bound to the button that takes the joker.
  void PowerupSelectionDone();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();

 private:
  Engine::Handle<Pop> pop_;
  bool selected_ = false;
};
