/*
 * Holds what the providers share: a log line for diagnostic mode and the test for requesting
 * interstitials, which is evaluated afresh on each call.
 */
#include "advertising/advertising_provider.h"

#include "core/game_access_layer.h"
#include "core/storage_manager.h"
#include "core/system_info.h"
#include "platform/base/log.h"

void AdvertisingProvider::DebugLog(std::string_view text) const {
  if (debugMode) Engine::Log::Info("{}", text);
}

bool AdvertisingProvider::ShouldLoadInterstitials() {
  return !Tallowen::GameAccessLayer::IsFirstSession() &&
         !StorageManager::LocalFlag(kPaidUserFlag) &&
         SystemInfoManager::Platform() != SystemInfoManager::PlatformType::Editor;
}
