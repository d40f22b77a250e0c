#pragma once

#include "platform/base/event.h"
#include "platform/scene/component.h"

// Waits and then raises pauseOver, once or repeatedly. Each enabling starts a pause; disabling
// the component or deactivating its object stops it.
class Pawz : public Engine::Component {
 public:
  float pauseOne = 0;  // seconds
  float pauseTwo = 0;  // seconds; when not 0, each pause is random between pauseOne and this
  bool repeat = false;
  Engine::Event<> pauseOver;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartPause();
  Engine::Routine Wait(double seconds);

  float pauseAmount_ = 0;
};
