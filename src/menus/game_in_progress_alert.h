#pragma once

#include "animation/pop.h"
#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"

// Asked before a new game would replace the saved one: resume it, start anew, or go back. Each
// answer slides the alert out and the end of the slide raises it; the first answer stands.
class GameInProgressAlert final : public Engine::Component {
 public:
  // A full-size child of `parent` named "GameInProgressAlert", sliding in.
  static GameInProgressAlert& Create(Engine::Node& parent);

  Engine::Event<> CancelGame;
  Engine::Event<> ResumeGame;
  Engine::Event<> NewGame;

  void NewGameSelected();
  void ResumeSelected();
  void CancelSelected();
  // Bound to the end of the slide-out.
  void DismissAnimationDone();

 private:
  void Leave(bool isNew, bool isResume);

  Engine::Handle<Pop> pop_;
  bool isNew_ = false;
  bool isResume_ = false;
  bool leaving_ = false;
};
