#pragma once

#include "animation/pop.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "rules/game_enums.h"

// The introduction of a mode with rules of its own: the Persian mode, or the dealer's joker of
// DealerGambit (also the help of the joker choice). Continue slides it out; the end raises
// `AlertDone`.
class PersianIntroAlert final : public Engine::Component {
 public:
  // A full-size child of `parent`, named "PersianIntroAlert", sliding in, with the texts and
  // pictures of `mode` (Persian, or DealerGambit for any other mode). The scene's card factory
  // makes the pictures.
  static PersianIntroAlert& Create(Engine::Node& parent, Tallowen::GameMode mode);

  Engine::Event<> AlertDone;

  // Bound to the Continue button.
  void ContinueSelected();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();

 private:
  Engine::Handle<Pop> pop_;
  bool leaving_ = false;
};
