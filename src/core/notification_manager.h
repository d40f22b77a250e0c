#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/shared_instance.h"

// A posted notification: who posted it (or nothing), its name and its payload (or nothing).
struct Notification {
  const void* sender = nullptr;
  std::string name;
  std::any data;
};

// The identity of an object that observes notifications. Its destruction removes every callback
// bound to it, and a delivery already under way skips it from then on; a callback that is merely
// removed during a delivery is still called in that delivery.
class NotificationObserver {
 public:
  NotificationObserver() : alive_(std::make_shared<bool>(true)) {}
  ~NotificationObserver();
  NotificationObserver(const NotificationObserver&) = delete;
  NotificationObserver& operator=(const NotificationObserver&) = delete;

 private:
  friend class NotificationManager;
  std::shared_ptr<bool> alive_;
};

// The notification centre: named notifications delivered at once, on the poster's call, to the
// callbacks registered for the name, in the order they registered. A throwing callback is logged
// and the next one is called. Owned by the application; the static operations reach it and do
// nothing without it.
class NotificationManager : public Tallowen::SharedInstance<NotificationManager> {
 public:
  using Callback = std::function<void(const Notification&)>;

  NotificationManager() = default;

  static void AddObserver(NotificationObserver& observer, std::string_view name, Callback callback);
  // Every callback bound to the observer, for all names or for one (an empty name means all).
  static void RemoveObserver(const NotificationObserver& observer, std::string_view name = {});
  static void PostNotification(const void* sender, std::string_view name, std::any data = {});

 private:
  struct Entry {
    const NotificationObserver* observer;
    std::weak_ptr<bool> alive;
    std::shared_ptr<Callback> callback;
  };
  void Remove(const NotificationObserver& observer, std::string_view name);
  void Post(const Notification& notification);

  std::map<std::string, std::vector<Entry>, std::less<>> notifications_;
};
