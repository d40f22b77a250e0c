#pragma once

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"
#include "platform/scene/node.h"

// Slides an object into place from an offset while fading its own canvas group in, holds it, and
// moves it away to another offset while fading it out: after a pause, or when a caller asks with
// `TriggerBumpOut`. Each start takes working copies of the settings record, so a caller may change
// the record and then enable the object to use the new values; the rest position is the one the
// object had at its first start. A slide with a BumpSpeed of 0 lands at once; at constant speed,
// an exit without an entrance takes BumpSpeed seconds.
class Bump : public Engine::Component {
 public:
  // NOLINTNEXTLINE(readability-identifier-naming): the settings record's own name
  struct clsBump {
    // When set, offsets only choose a side: the object starts or ends a full width or height of
    // this object's rectangle away, in the parent's space.
    Engine::Handle<Engine::Node> SourceScene;
    Engine::Vec2 BumpInOffset;
    Engine::Vec2 BumpOutOffset;
    bool NoLerp = false;          // constant speed instead of the sine ease
    bool TriggerBumpOut = false;  // hold the exit back until TriggerBumpOut() is called
    float BumpSpeed = 1;          // seconds a slide takes (0 to 10)
    float FadeIn = 0;             // seconds; 0 = none (0 to 10)
    float FadeOut = 0;            // seconds; 0 = none (0 to 10)
    float BumpPause = 0;          // seconds between the entrance and the exit (0 to 10)
    float DefaultAlpha = 1;       // opacity after the fade-in, or without one (0 to 1)
    Engine::Event<> BumpInComplete;
    Engine::Event<> BumpOutComplete;
    bool Active = false;  // driven at each fixed step

    // State kept in the record.
    Engine::Vec2 TargetIn;
    Engine::Vec2 TargetOut;
    bool ActiveFadeIn = false;
    bool ActiveFadeOut = false;
    bool ActiveBumpIn = false;
    bool ActiveBumpOut = false;
    bool DeleteMe = false;  // destroy the object when the behaviour has finished
  };

  clsBump bump;

  // The manual exit. Asked for during the entrance, it follows the entrance's end, with no pause.
  void TriggerBumpOut();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  struct Working {
    Engine::Handle<Engine::Node> sourceScene;
    Engine::Vec2 bumpInOffset;
    Engine::Vec2 bumpOutOffset;
    bool noLerp = false;
    bool triggerBumpOut = false;
    float bumpSpeed = 1;  // seconds; with noLerp, the length a step after the start
    float fadeIn = 0;     // opacity change a step after the start
    float fadeOut = 0;    // opacity change a step after the start
    float bumpPause = 0;  // steps after the start
    float defaultAlpha = 1;
  };

  Engine::Routine Begin();
  void CopySettings();
  void Kick();
  // Moves toward the target; true on arrival (tested before moving).
  bool Slide(Engine::Vec2 target);

  Working set_;
  float currentLerpTime_ = 0;
  Engine::Vec3 startPos_;
  Engine::Handle<Engine::CanvasGroup> canvasGroup_;
  bool storeCurrentPosition_ = false;
  Engine::Vec3 currentPosition_;
  bool initialized_ = false;
};
