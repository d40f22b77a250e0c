#pragma once

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/node.h"

// Slides a dialog in from outside its parent's edge when its object is enabled, and out again on
// `BumpOut`, fading a backdrop with it. The dialog's object carries the Pop; the template binds
// `bumpOutComplete` to the dialog's handler that ends it, which must destroy or hide the dialog
// (the slid object is put back at its rest position and keeps full opacity).
class Pop : public Engine::Component {
 public:
  // The way the object travels: an entrance Up comes from below the parent, an exit Up leaves
  // above it.
  enum class ScrollDirections { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

  static constexpr float kBumpSpeed = 0.35f;  // seconds a slide takes
  static constexpr float kFadeSpeed = 0.35f;  // seconds a fade takes
  static constexpr float kDefaultAlpha = 1;   // full opacity of the fade group

  // Settings. The slid object is the Pop's own when unset; the fade object may stay unset.
  Engine::Handle<Engine::Node> bumpTransform;
  Engine::Handle<Engine::Node> fadeTransform;
  ScrollDirections scrollInDirection = ScrollDirections::None;
  ScrollDirections scrollOutDirection = ScrollDirections::None;

  Engine::Event<> bumpInComplete;
  // The exit has finished and the object is back at its rest position.
  Engine::Event<> bumpOutComplete;

  // Starts the entrance toward the rest position; the start calls it.
  void BumpIn();
  // Starts the exit from wherever the object is; returns at once. Called again while the exit
  // runs, it restarts the slide from there; the completion still comes once.
  void BumpOut();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  Engine::Routine Begin();
  void PrepareCanvasGroups();
  void Kick();
  Engine::Node* Slid() const { return bumpTransform.Get(); }
  bool Fading() const;

  Engine::Vec3 posStart_;
  Engine::Vec3 posMid_;
  Engine::Vec3 posEnd_;
  Engine::Vec3 posTarget_;
  float fadeTimeSet_ = 0;
  float currentLerpTime_ = 0;
  bool bumpInActive_ = false;
  bool bumpOutActive_ = false;
  bool fadeInActive_ = false;
  bool fadeOutActive_ = false;
  bool busy_ = false;
  bool initialized_ = false;
  Engine::Handle<Engine::CanvasGroup> bumpCanvasGroup_;
  Engine::Handle<Engine::CanvasGroup> fadeCanvasGroup_;
};
