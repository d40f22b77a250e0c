#pragma once

#include "animation/pop.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/routine.h"

// Introduces the joker powerup in an online game. It leaves by itself after 15 s, or at once on
// Continue, and only once; the end of its slide-out raises `AlertDone`.
class JokerIntroAlert final : public Engine::Component {
 public:
  static constexpr double kShowSeconds = 15;

  // A full-size child of `parent`, named "JokerIntroAlert", sliding in.
  static JokerIntroAlert& Create(Engine::Node& parent);

  Engine::Event<> AlertDone;

  // Bound to the Continue button.
  void ContinueButtonTapped();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();

  bool IsDismissed() const { return isDismissed_; }

 protected:
  void Start() override;

 private:
  Engine::Routine ContinueSelected();
  void Dismiss();

  Engine::Handle<Pop> pop_;
  bool isDismissed_ = false;
};
