#pragma once

#include <memory>
#include <optional>

#include "core/notification_manager.h"
#include "core/storage_manager.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/temporary_folder.h"

namespace Tallowen {

// A data folder with the preference store, the notification centre and the storage manager on
// it. Restart() commits, ends them all and starts them again on the same folder.
class LocalData {
 public:
  LocalData() { Start(); }
  ~LocalData() { Stop(); }

  void Restart() {
    Stop();
    Start();
  }
  Engine::PreferenceStore& Store() { return *store_; }
  const std::filesystem::path& Folder() const { return folder_.Path(); }

 private:
  void Start() {
    store_.emplace(folder_.Path() / "preferences.db");
    notifications_.emplace();
    storage_.emplace(*store_);
  }
  void Stop() {
    if (store_) store_->CommitFrame();
    storage_.reset();
    notifications_.reset();
    store_.reset();
  }

  Engine::TemporaryFolder folder_;
  std::optional<Engine::PreferenceStore> store_;
  std::optional<NotificationManager> notifications_;
  std::optional<StorageManager> storage_;
};

}  // namespace Tallowen
