#pragma once

#include <functional>

#include "core/shared_instance.h"

namespace Engine {
class GameServices;
}

// Starts what depends on the cloud services, in order: remote configuration, the purchase
// adapter and analytics. Our own server stands behind them, which needs no initialisation or
// anonymous sign-in. A failure is logged and leaves the rest unstarted.
class CloudServicesManager : public Tallowen::SharedInstance<CloudServicesManager> {
 public:
  struct Dependants {
    std::function<void()> remoteConfiguration;
    std::function<void()> purchases;
    std::function<void()> analytics;
  };

  explicit CloudServicesManager(Dependants dependants) : dependants_(std::move(dependants)) {}

  // The start-up sequence; runs once.
  void Start();
  // Set once the sequence has started all three; never reset.
  static bool Initialized();

 private:
  Dependants dependants_;
  bool initialized_ = false;
};

// The platform's game services: authenticates the local player at start, and logs the outcome.
class GameCenterManager : public Tallowen::SharedInstance<GameCenterManager> {
 public:
  explicit GameCenterManager(Engine::GameServices& services);
  void Start();

 private:
  Engine::GameServices& services_;
};
