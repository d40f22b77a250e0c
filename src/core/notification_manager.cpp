/*
 * Keeps a list of entries for each notification name and calls them directly from the poster's
 * call. An entry holds the observer's address, used to match it on removal, and a weak handle on
 * its life token, used to skip it once it is gone. Posting works on a copy of the list, so
 * callbacks may add, remove or post in turn.
 */
#include "core/notification_manager.h"

#include <exception>

#include "platform/base/log.h"

NotificationObserver::~NotificationObserver() {
  // Removal edits only the stored lists and cannot reach the copy that a running delivery walks
  // through. The expired token is what makes that delivery skip this observer.
  alive_.reset();
  NotificationManager::RemoveObserver(*this);
}

void NotificationManager::AddObserver(NotificationObserver& observer, std::string_view name,
                                      Callback callback) {
  NotificationManager* centre = Shared();
  if (centre == nullptr) return;
  // An empty name cannot be registered, since removal reads it as all names.
  if (name.empty()) {
    Engine::Log::Info("Null name specified for notification in AddObserver.");
    return;
  }
  // The list is created at the first registration for a name. Registering one observer twice for
  // the same name gives two entries, and both are called.
  auto& list = centre->notifications_[std::string(name)];
  list.push_back({&observer, observer.alive_, std::make_shared<Callback>(std::move(callback))});
}

void NotificationManager::RemoveObserver(const NotificationObserver& observer,
                                         std::string_view name) {
  if (NotificationManager* centre = Shared()) centre->Remove(observer, name);
}

void NotificationManager::Remove(const NotificationObserver& observer, std::string_view name) {
  for (auto it = notifications_.begin(); it != notifications_.end();) {
    if (name.empty() || it->first == name) {
      std::erase_if(it->second, [&](const Entry& entry) { return entry.observer == &observer; });
    }
    // An emptied list is dropped with its name, and erase hands back the next position, so the
    // iterator stays valid.
    it = it->second.empty() ? notifications_.erase(it) : std::next(it);
  }
}

void NotificationManager::PostNotification(const void* sender, std::string_view name,
                                           std::any data) {
  NotificationManager* centre = Shared();
  if (centre == nullptr) return;
  if (name.empty()) {
    Engine::Log::Error("Null name sent to PostNotification.");
    return;
  }
  centre->Post(Notification{sender, std::string(name), std::move(data)});
}

void NotificationManager::Post(const Notification& notification) {
  auto found = notifications_.find(notification.name);
  if (found == notifications_.end()) return;
  // The list as it stands now: callbacks added or removed meanwhile do not change this delivery.
  std::vector<Entry> snapshot = found->second;
  for (const Entry& entry : snapshot) {
    // Tested just before each call, because an earlier callback may have destroyed this observer.
    // The copied entry shares ownership of its callback, so one that removes itself while running
    // is not freed under its own feet.
    if (entry.alive.expired()) continue;
    try {
      (*entry.callback)(notification);
    } catch (const std::exception& failure) {
      Engine::Log::Error("Exception when posting notification {}: {}", notification.name,
                         failure.what());
      Engine::Log::Exception("PostNotification", failure);
    } catch (...) {
      // Whatever a callback throws stays here: the poster never sees it.
      Engine::Log::Error("Exception when posting notification {}: an unknown exception",
                         notification.name);
    }
  }
}
