/*
 * Drives a slide and a fade side by side through an entrance, a pause and an exit. Enabling starts
 * Begin, which at the end of the frame copies the public record into set_ and has Kick turn its
 * seconds into amounts per step. FixedUpdate then advances what the Active flags name and clears
 * each flag as its part finishes. CopySettings must come before Kick, which overwrites the copies
 * it converts.
 */
#include "animation/bump.h"

#include <algorithm>
#include <utility>

#include "animation/steps.h"
#include "platform/base/log.h"

void Bump::OnEnable() {
  StartRoutine(Begin());
}

void Bump::OnDisable() {
  initialized_ = false;
}

Engine::Routine Bump::Begin() {
  // Zero opacity hides the object until Kick has placed it and set the real starting opacity.
  if (!bump.Active) {
    canvasGroup_ = GetNode().GetComponent<Engine::CanvasGroup>();
    if (auto* group = canvasGroup_.Get()) group->SetAlpha(0);
  }
  co_await Engine::EndOfFrame();
  if (!initialized_) {
    CopySettings();
    Kick();
    initialized_ = true;
  }
}

void Bump::CopySettings() {
  set_ = {bump.SourceScene,    bump.BumpInOffset, bump.BumpOutOffset, bump.NoLerp,
          bump.TriggerBumpOut, bump.BumpSpeed,    bump.FadeIn,        bump.FadeOut,
          bump.BumpPause,      bump.DefaultAlpha};
  bump.ActiveFadeIn = bump.ActiveFadeOut = bump.ActiveBumpIn = bump.ActiveBumpOut = false;
}

void Bump::Kick() {
  Engine::Node& node = GetNode();
  // A later start may find the object at its exit position, so the rest position is taken once and
  // reused.
  if (!storeCurrentPosition_) {
    currentPosition_ = node.LocalPosition();
    storeCurrentPosition_ = true;
  }
  const Engine::Vec2 rest = currentPosition_.XY();

  Engine::Vec2 start = rest + set_.bumpInOffset;
  Engine::Vec2 exit = rest + set_.bumpOutOffset;
  if (Engine::Node* source = set_.sourceScene.Get()) {
    // Only the side counts: a full width or height away, whatever the offset's size.
    Engine::Vec2 size = source->Size();
    // With a source 800 wide, an x offset of 5 gives 800, -5 gives -800 and 0 keeps the rest
    // coordinate. The extent is used as the coordinate itself, not added to the rest position.
    auto side = [](float offset, float extent, float restCoordinate) {
      if (offset > 0) return extent;
      if (offset < 0) return -extent;
      return restCoordinate;
    };
    start = {side(set_.bumpInOffset.x, size.x, rest.x), side(set_.bumpInOffset.y, size.y, rest.y)};
    exit = {side(set_.bumpOutOffset.x, size.x, rest.x), side(set_.bumpOutOffset.y, size.y, rest.y)};
  }
  bump.TargetIn = rest;
  bump.TargetOut = exit;
  bump.ActiveBumpIn = !Animation::IsZero(set_.bumpInOffset);
  bump.ActiveBumpOut = !Animation::IsZero(set_.bumpOutOffset) && !set_.triggerBumpOut;

  node.SetLocalPosition({start.x, start.y, 0});

  if (!canvasGroup_) canvasGroup_ = node.GetComponent<Engine::CanvasGroup>();
  if (auto* group = canvasGroup_.Get()) {
    if (set_.fadeIn > 0) {
      bump.ActiveFadeIn = true;
      group->SetAlpha(0);
    } else {
      group->SetAlpha(set_.defaultAlpha);
    }
    if (set_.fadeOut > 0) bump.ActiveFadeOut = !set_.triggerBumpOut;
  } else {
    Engine::Log::Warning("Pop: Missing Canvas on {}", node.Name());
  }

  const float n = Animation::StepsPerSecond(*this);
  // From here bumpSpeed is a length per step: 100 units in 2 seconds at 50 steps a second give 100
  // / (50 * 2) = 1. If both distances are 0 it becomes 0, and Slide lands at once.
  if (set_.noLerp && set_.bumpSpeed != 0) {
    // The slide-in takes BumpSpeed seconds; without a slide-in the slide-out does.
    float length = Engine::Distance(node.LocalPosition(), {rest.x, rest.y, 0});
    if (length == 0) length = Engine::Distance({rest.x, rest.y, 0}, {exit.x, exit.y, 0});
    set_.bumpSpeed = length / (n * set_.bumpSpeed);
  }
  // The rate is for a full range of 1: 0.5 seconds at 50 steps a second give 0.04 a step, so a
  // lower defaultAlpha is reached sooner.
  if (set_.fadeIn != 0) set_.fadeIn = 1 / (n * set_.fadeIn);
  if (set_.fadeOut != 0) set_.fadeOut = 1 / (n * set_.fadeOut);
  set_.bumpPause = n * set_.bumpPause;

  currentLerpTime_ = 0;
  startPos_ = node.LocalPosition();
  bump.Active = bump.ActiveFadeIn || bump.ActiveFadeOut || bump.ActiveBumpIn || bump.ActiveBumpOut;
}

// Works from set_ as the latest start left it, so later changes to the record have no effect here.
// If there is neither a fade-out nor an exit offset, Active is still set and the next step simply
// ends the behaviour.
void Bump::TriggerBumpOut() {
  if (set_.fadeOut > 0 && canvasGroup_) bump.ActiveFadeOut = true;
  if (!Animation::IsZero(set_.bumpOutOffset)) bump.ActiveBumpOut = true;
  set_.bumpPause = 0;
  bump.Active = true;
}

bool Bump::Slide(Engine::Vec2 target) {
  Engine::Node& node = GetNode();
  const Engine::Vec3 goal{target.x, target.y, 0};
  Engine::Vec3 position = node.LocalPosition();
  // Resetting the timer and the start point lets the exit ease from where the entrance ended. As
  // the test precedes the move, arrival is reported a step after the last movement.
  if (Animation::Arrived(position, goal)) {
    currentLerpTime_ = 0;
    startPos_ = position;
    return true;
  }
  if (set_.bumpSpeed <= 0) {
    // A slide without duration or speed lands at once.
    node.SetLocalPosition(goal);
  } else if (set_.noLerp) {
    node.SetLocalPosition(Animation::MoveTowards(position, goal, set_.bumpSpeed));
  } else {
    currentLerpTime_ = std::min(currentLerpTime_ + Animation::FixedStep(*this), set_.bumpSpeed);
    node.SetLocalPosition(Animation::SineEase(startPos_, goal, currentLerpTime_, set_.bumpSpeed));
  }
  return false;
}

void Bump::FixedUpdate() {
  if (!bump.Active) return;

  // Sampled before this step's work, so the exit cannot begin in the same step in which the
  // entrance ends, even with no pause.
  bool entranceOver = !bump.ActiveFadeIn && !bump.ActiveBumpIn;
  bool exitMayAdvance = false;
  if (entranceOver) {
    if (set_.bumpPause > 0) {
      set_.bumpPause -= 1;
    } else {
      exitMayAdvance = true;
    }
  }

  bool inEnded = false;
  bool outEnded = false;
  Engine::CanvasGroup* group = canvasGroup_.Get();
  if (!group) {
    // Without a canvas group no fade can run (it may have gone since the start).
    inEnded = std::exchange(bump.ActiveFadeIn, false);
    // The flag stays set while the pause lasts; after it, the exchange clears the flag and reports
    // whether there was a fade to end.
    outEnded = exitMayAdvance && std::exchange(bump.ActiveFadeOut, false);
  } else if (bump.ActiveFadeIn) {
    if (group->Alpha() < set_.defaultAlpha) {
      group->SetAlpha(group->Alpha() + set_.fadeIn);
    } else {
      bump.ActiveFadeIn = false;
      inEnded = true;
    }
  } else if (exitMayAdvance && bump.ActiveFadeOut) {
    if (group->Alpha() > 0) {
      group->SetAlpha(group->Alpha() - set_.fadeOut);
    } else {
      bump.ActiveFadeOut = false;
      outEnded = true;
    }
  }

  if (bump.ActiveBumpIn) {
    if (Slide(bump.TargetIn)) {
      bump.ActiveBumpIn = false;
      inEnded = true;
    }
  } else if (exitMayAdvance && bump.ActiveBumpOut) {
    if (Slide(bump.TargetOut)) {
      bump.ActiveBumpOut = false;
      outEnded = true;
    }
  }

  // Completion needs a part that ended in this step and no other part of the same phase still
  // running. A start without an entrance therefore raises no BumpInComplete.
  if (inEnded && !bump.ActiveFadeIn && !bump.ActiveBumpIn) bump.BumpInComplete.Raise();
  if (outEnded && !bump.ActiveFadeOut && !bump.ActiveBumpOut) bump.BumpOutComplete.Raise();

  if (!bump.ActiveFadeIn && !bump.ActiveFadeOut && !bump.ActiveBumpIn && !bump.ActiveBumpOut) {
    bump.Active = false;
    initialized_ = false;
    if (bump.DeleteMe) GetNode().Destroy();
  }
}
