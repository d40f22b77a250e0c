/*
 * Determines the platform from the build setting unless a manager was created with another one.
 */
#include "core/system_info.h"

#ifndef TALLOWEN_PLATFORM
// A build that does not set the platform counts as Windows.
#define TALLOWEN_PLATFORM 4
#endif

SystemInfoManager::PlatformType SystemInfoManager::BuildPlatform() {
  // Keeps the cast below within the values of PlatformType, 0 to 6.
  static_assert(TALLOWEN_PLATFORM >= 0 && TALLOWEN_PLATFORM <= 6,
                "TALLOWEN_PLATFORM names no platform");
  return static_cast<PlatformType>(TALLOWEN_PLATFORM);
}

SystemInfoManager::PlatformType SystemInfoManager::Platform() {
  SystemInfoManager* manager = Shared();
  return manager == nullptr ? BuildPlatform() : manager->platform_;
}
