#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Tallowen {

// An event without arguments. Handlers run in the order they subscribed; a handler that
// subscribes or unsubscribes during Raise changes the next raise only. A subscription ends with
// its `Subscription` object.
class Event {
 public:
  class Subscription {
   public:
    Subscription() = default;
    bool Active() const { return handler_ != nullptr; }
    void Reset() { handler_.reset(); }

   private:
    friend class Event;
    explicit Subscription(std::shared_ptr<std::function<void()>> handler)
        : handler_(std::move(handler)) {}
    std::shared_ptr<std::function<void()>> handler_;
  };

  [[nodiscard]] Subscription Subscribe(std::function<void()> handler) {
    auto shared = std::make_shared<std::function<void()>>(std::move(handler));
    handlers_.push_back(shared);
    return Subscription(shared);
  }

  bool HasSubscribers() const {
    for (const auto& handler : handlers_) {
      if (!handler.expired()) return true;
    }
    return false;
  }

  void Raise() {
    std::erase_if(handlers_, [](const auto& handler) { return handler.expired(); });
    auto snapshot = handlers_;
    for (const auto& weak : snapshot) {
      if (auto handler = weak.lock()) (*handler)();
    }
  }

 private:
  std::vector<std::weak_ptr<std::function<void()>>> handlers_;
};

}  // namespace Tallowen
