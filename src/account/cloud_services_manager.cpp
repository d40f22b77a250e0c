/*
 * Starts the cloud-dependent parts one after another and authenticates the local player with the
 * game services, in both cases only for the shared instance.
 */
#include "account/cloud_services_manager.h"

#include "platform/base/log.h"
#include "platform/services/game_services.h"

void CloudServicesManager::Start() {
  if (!IsShared() || initialized_) return;
  Engine::Log::Info("CloudServicesManager: Initializing cloud services.");
  try {
    for (const auto* start :
         {&dependants_.remoteConfiguration, &dependants_.purchases, &dependants_.analytics}) {
      // A step without a function is skipped and does not count as a failure.
      if (*start) (*start)();
    }
  } catch (const std::exception& failure) {
    Engine::Log::Exception("CloudServicesManager", failure);
    // initialized_ stays false, so a later Start runs the sequence again from the first step.
    return;
  }
  initialized_ = true;
  Engine::Log::Info("CloudServicesManager: Cloud services initialization and sign in complete.");
}

// Also false while no shared manager exists.
bool CloudServicesManager::Initialized() {
  CloudServicesManager* manager = Shared();
  return manager != nullptr && manager->initialized_;
}

GameCenterManager::GameCenterManager(Engine::GameServices& services) : services_(services) {
  // A second instance is still constructed, but its Start does nothing.
  if (!IsShared()) {
    Engine::Log::Error("GameCenterManager manager is being initialized more than once");
  }
}

void GameCenterManager::Start() {
  if (!IsShared()) return;
  services_.Authenticate([](bool authenticated) {
    if (!authenticated) {
      Engine::Log::Info("GameCenterManager, failed to authenticate with Game Center.");
      return;
    }
    // Achievements come with services that can authenticate; none here can.
    Engine::Log::Info("GameCenterManager, successfully authenticated with Game Center.");
  });
}
