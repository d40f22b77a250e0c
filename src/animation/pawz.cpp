#include "animation/pawz.h"

#include "platform/base/random.h"

void Pawz::OnEnable() {
  StartPause();
}

void Pawz::OnDisable() {
  StopAllRoutines();
}

void Pawz::StartPause() {
  pauseAmount_ = pauseTwo != 0 ? GetRandom().Range(pauseOne, pauseTwo) : pauseOne;
  StartRoutine(Wait(pauseAmount_));
}

Engine::Routine Pawz::Wait(double seconds) {
  co_await Engine::Seconds(seconds);
  pauseOver.Raise();
  // The handler may have disabled or deactivated us: then no new pause.
  StopAllRoutines();
  if (repeat && IsActiveAndEnabled()) StartPause();
}
