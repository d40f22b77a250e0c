/*
 * Drives a component's life from its own flags and its node's state. Sync calls Awake, OnEnable or
 * OnDisable as that state changes, Destroy marks the component and leaves the rest to the runtime,
 * and Finalize runs the closing hooks once. Routines are stopped at each of these ends, and again
 * in the destructor.
 */
#include "platform/scene/component.h"

#include "platform/scene/node.h"
#include "platform/scene/runtime.h"

namespace Engine {

Component::~Component() {
  // runtime_ stays null in a component that was never attached, which then has nothing to undo.
  if (runtime_) {
    runtime_->GetRoutines().StopAll(this);
    runtime_->Unregister(*this);
  }
}

Runtime& Component::GetRuntime() const {
  return *runtime_;
}

const FrameTime& Component::Time() const {
  return runtime_->Time();
}

Random& Component::GetRandom() const {
  return runtime_->GetRandom();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  node_->MarkChanged();
  // While the runtime holds hooks back, the call is queued; enabled_ is already set, so the later
  // Sync acts on the last value given.
  if (runtime_->holdDepth_ > 0) {
    runtime_->QueueSync(*this);
    return;
  }
  Sync();
}

bool Component::IsActiveAndEnabled() const {
  // enabledState_ records what the hooks have been told, so this can still be false after
  // SetEnabled(true) while the Sync is queued.
  return enabledState_ && !destroyRequested_ && !node_->IsDestroying();
}

void Component::Destroy() {
  if (destroyRequested_) return;
  destroyRequested_ = true;
  runtime_->GetRoutines().StopAll(this);
  node_->MarkChanged();
  runtime_->RequestDestroy(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
  // The enabled flag is not checked: a disabled component on an active node can still start
  // routines.
  if (!node_->ActiveInHierarchy() || destroyRequested_ || node_->IsDestroying()) return 0;
  return runtime_->GetRoutines().Start(this, std::move(routine), runtime_->Time().time,
                                       runtime_->Time().frameCount);
}

void Component::StopRoutine(RoutineId id) {
  runtime_->GetRoutines().Stop(id);
}

void Component::StopAllRoutines() {
  runtime_->GetRoutines().StopAll(this);
}

void Component::Sync() {
  if (finalized_ || destroyRequested_) return;
  bool active = node_->ActiveInHierarchy() && !node_->IsDestroying();
  if (!active) runtime_->GetRoutines().StopAll(this);
  if (active && !awoken_) {
    awoken_ = true;
    Awake();
    // Awake may destroy the component or deactivate its node, so both are checked again. enabled_
    // is also read after it, so a component that disables itself in Awake gets no OnEnable.
    if (finalized_ || destroyRequested_) return;
    active = node_->ActiveInHierarchy();
  }
  bool wanted = active && enabled_ && awoken_;
  if (wanted && !enabledState_) {
    // The flag changes before the hook runs, so a nested Sync from inside the hook does not call
    // it a second time.
    enabledState_ = true;
    OnEnable();
  } else if (!wanted && enabledState_) {
    enabledState_ = false;
    OnDisable();
  }
}

void Component::Finalize() {
  if (finalized_) return;
  runtime_->GetRoutines().StopAll(this);
  if (enabledState_) {
    enabledState_ = false;
    OnDisable();
  }
  // Set before OnDestroy so that a Sync or Finalize triggered from that hook returns at once. A
  // component that never awoke gets no OnDestroy.
  finalized_ = true;
  if (awoken_) OnDestroy();
  subscriptions_.Clear();
}

}  // namespace Engine
