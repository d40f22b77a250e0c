#pragma once

#include "animation/pop.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

// Asks whether the player really gives the game up. Either answer slides the dialog out, and the
// end of the slide raises the answer; the first answer stands.
class ForfeitAlertDialog final : public Engine::Component {
 public:
  // A full-size child of `parent`, named "ForfeitAlertDialog", sliding in.
  static ForfeitAlertDialog& Create(Engine::Node& parent);

  Engine::Event<> ForfeitAccepted;
  Engine::Event<> ForfeitCanceled;

  // Bound to the Forfeit and Stay buttons.
  void ForfeitSelected();
  void CancelSelected();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();

  bool IsForfeit() const { return isForfeit_; }

 private:
  void Leave(bool forfeit);

  Engine::Handle<Pop> pop_;
  bool isForfeit_ = false;
  bool leaving_ = false;
};
