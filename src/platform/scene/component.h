#pragma once

#include <cstdint>

#include "platform/base/event.h"
#include "platform/base/handle.h"
#include "platform/scene/routine.h"

namespace Engine {

class Node;
class Runtime;
class Random;
struct FrameTime;

// A behaviour attached to a node, which owns it. The runtime calls the hooks in a fixed order:
//
// - Awake, then OnEnable, at once when the component is added to an active node (after the
//   template has been built when it is added inside `Node::AddChild(name, build)`), or when its
//   node first becomes active;
// - Start before the first frame in which the component is active and enabled, so that calls made
//   right after creation come first;
// - FixedUpdate in fixed steps, Update once a frame;
// - OnDisable when it is disabled or its node leaves the active hierarchy, OnDestroy when it is
//   destroyed (at the end of the frame);
// - OnApplicationPause and OnApplicationQuit for the whole program.
class Component : public Trackable {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override;

  Node& GetNode() const { return *node_; }
  Runtime& GetRuntime() const;

  // Enabled is the component's own switch; it is live when also its node is active.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool Started() const { return started_; }

  // Destroys the component at the end of the frame.
  void Destroy();
  bool IsDestroying() const { return destroyRequested_; }

  // Timed sequences owned by this component. Starting one on an inactive component does nothing
  // and returns 0.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Keeps a subscription for the component's life.
  void Keep(Subscription subscription) { subscriptions_.Add(std::move(subscription)); }

  // Shortcuts to the runtime's services.
  const FrameTime& Time() const;
  Random& GetRandom() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Node;
  friend class Runtime;

  // Brings the hooks in line with the node's state: Awake, OnEnable or OnDisable as needed.
  void Sync();
  // OnDisable and OnDestroy, once, before the component is freed.
  void Finalize();

  Node* node_ = nullptr;
  Runtime* runtime_ = nullptr;
  std::size_t registryIndex_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;
  bool started_ = false;
  bool destroyRequested_ = false;
  bool finalized_ = false;
  Subscriptions subscriptions_;
};

}  // namespace Engine
