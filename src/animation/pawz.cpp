#include "animation/pawz.h"

#include "animation/steps.h"

void Pawz::OnEnable() {
  StartPause();
}

void Pawz::OnDisable() {
  StopAllRoutines();
}

void Pawz::StartPause() {
  pauseAmount_ = pauseTwo != 0 ? Animation::Between(GetRandom(), pauseOne, pauseTwo) : pauseOne;
  StartRoutine(Wait(pauseAmount_));
}

Engine::Routine Pawz::Wait(double seconds) {
  co_await Engine::Seconds(seconds);
  pauseOver.Raise();
  // The handler may have disabled or deactivated us: then no new pause.
  StopAllRoutines();
  if (repeat && IsActiveAndEnabled()) StartPause();
}
