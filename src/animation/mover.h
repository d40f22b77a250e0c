#pragma once

#include "platform/base/event.h"
#include "platform/scene/component.h"
#include "platform/scene/geometry.h"

// Moves an object by an offset from its home position, once or back and forth, and turns or
// swings it. It starts once; disabling returns the object home and re-arms the move. From the
// start on, endTarget holds the current leg's absolute target, moveSpeed (at constant speed) the
// length a step and rotateSpeed the setting times the steps per second.
class Mover : public Engine::Component {
 public:
  bool useStartPosition = false;  // place the object at startPosition first
  Engine::Vec3 startPosition;
  Engine::Vec3 endTarget;  // the move's offset from home
  bool easeIn = false;     // sine ease; otherwise constant speed
  bool bounce = false;     // back and forth
  bool endAfterBounce = false;
  float moveSpeed = 0;          // seconds a leg; 0 = no move
  float rotateBounceAngle = 0;  // swing amplitude in degrees; 0 = turn continuously
  float rotateSpeed = 0;        // degrees a fixed step when turning; 0 = no rotation
  Engine::Event<> stoppedMoving;
  bool active = false;

 protected:
  void Start() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void ResetMove();
  void ArmRotation();

  Engine::Vec3 moveTargetSet_;
  Engine::Vec3 moveTargetSetSet_;
  Engine::Vec3 startPosSet_;
  Engine::Vec3 startPos_;
  float currentLerpTime_ = 0;
  bool moveActive_ = false;
  bool rotateActive_ = false;
  bool initialized_ = false;
  bool started_ = false;
  float rotateBounceTime_ = 0;
};
