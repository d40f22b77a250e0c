/*
 * Applies a rotation and a move to the node at each fixed step, each with its own flag; active
 * stays true while either runs. Start stores the home position and converts the settings, then
 * ResetMove prepares a leg and ArmRotation the turn. FixedUpdate calls ResetMove again for a
 * bounce, and OnDisable calls both to go home.
 */
#include "animation/mover.h"

#include <algorithm>
#include <cmath>

#include "animation/steps.h"
#include "platform/scene/node.h"

void Mover::Start() {
  Engine::Node& node = GetNode();
  if (useStartPosition) node.SetLocalPosition(startPosition);
  startPosSet_ = node.LocalPosition();
  moveTargetSet_ = moveTargetSetSet_ = endTarget;

  const float n = Animation::StepsPerSecond(*this);
  // An offset of (30, 40, 0) has length 50; in 2 seconds at 50 steps a second that is 0.5 a step.
  // This must precede ResetMove, which makes endTarget an absolute position.
  if (!easeIn && moveSpeed != 0) moveSpeed = endTarget.Length() / (n * moveSpeed);
  if (rotateSpeed != 0) rotateSpeed *= n;
  started_ = true;
  ResetMove();
  // Must follow ResetMove, which sets active from the move alone and would switch off a rotation
  // that has no move beside it.
  ArmRotation();
}

void Mover::ArmRotation() {
  if (rotateSpeed == 0) {
    rotateActive_ = false;
    return;
  }
  rotateBounceTime_ = 0;
  active = true;
  rotateActive_ = true;
}

void Mover::ResetMove() {
  Engine::Node& node = GetNode();
  // A bounce leaves initialized_ true, so its leg starts where the last one ended instead of at
  // home.
  if (!initialized_) {
    moveTargetSet_ = moveTargetSetSet_;
    node.SetLocalPosition(startPosSet_);
    initialized_ = true;
  }
  currentLerpTime_ = 0;
  startPos_ = node.LocalPosition();
  endTarget = startPos_ + moveTargetSet_;
  moveActive_ = active = !Animation::IsZero(moveTargetSet_) && moveSpeed != 0;
}

void Mover::OnDisable() {
  if (!started_) return;
  initialized_ = false;
  ResetMove();
  ArmRotation();
}

void Mover::FixedUpdate() {
  if (!active) return;
  Engine::Node& node = GetNode();
  const float dt = Animation::FixedStep(*this);

  if (rotateActive_) {
    if (rotateBounceAngle != 0) {
      rotateBounceTime_ += dt;
      // Here rotateSpeed divides the time, so a larger value swings more slowly.
      node.SetLocalRotation({0, 0, rotateBounceAngle * std::sin(rotateBounceTime_ / rotateSpeed)});
    } else {
      Engine::Vec3 rotation = node.LocalRotation();
      rotation.z += rotateSpeed * dt;
      node.SetLocalRotation(rotation);
    }
  }

  if (moveActive_) {
    Engine::Vec3 position = node.LocalPosition();
    if (!Animation::Arrived(position, endTarget)) {
      if (easeIn) {
        currentLerpTime_ = std::min(currentLerpTime_ + dt, moveSpeed);
        node.SetLocalPosition(
            Animation::SineEase(startPos_, endTarget, currentLerpTime_, moveSpeed));
      } else {
        node.SetLocalPosition(Animation::MoveTowards(position, endTarget, moveSpeed));
      }
    } else if (bounce) {
      // An offset of 10 becomes -10 at the far end and 10 again at home, where it matches the
      // original and endAfterBounce can stop the move.
      moveTargetSet_ = moveTargetSet_ * -1;
      if (moveTargetSet_ == moveTargetSetSet_ && endAfterBounce) {
        moveActive_ = false;
      } else {
        ResetMove();
      }
    } else {
      moveActive_ = false;
    }
  }

  if (!rotateActive_ && !moveActive_) {
    active = false;
    stoppedMoving.Raise();
  }
}
