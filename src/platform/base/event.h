#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/handle.h"

namespace Engine {

namespace Detail {

// The listeners of one event, shared with the subscriptions so that either side may go first.
template <typename... Args>
struct EventState {
  struct Slot {
    std::uint64_t id;
    std::function<void(Args...)> handler;
    bool alive = true;
  };
  std::vector<Slot> slots;
  std::uint64_t nextId = 1;
  int raising = 0;
  bool closed = false;

  void Remove(std::uint64_t id) {
    for (auto& slot : slots) {
      if (slot.id == id) slot.alive = false;
    }
    Compact();
  }
  void Compact() {
    if (raising > 0) return;
    std::erase_if(slots, [](const Slot& slot) { return !slot.alive; });
  }
};

}  // namespace Detail

// Ends one subscription when it is destroyed or reset. Safe to outlive the event.
class Subscription {
 public:
  Subscription() = default;
  template <typename State>
  Subscription(std::weak_ptr<State> state, std::uint64_t id)
      : cancel_([state, id] {
          if (auto alive = state.lock()) alive->Remove(id);
        }) {}
  Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      cancel_ = std::exchange(other.cancel_, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (cancel_) std::exchange(cancel_, {})();
  }
  bool Active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// Subscriptions held together and ended together (for example by the component that owns them).
class Subscriptions {
 public:
  void Add(Subscription subscription) { list_.push_back(std::move(subscription)); }
  Subscriptions& operator+=(Subscription subscription) {
    Add(std::move(subscription));
    return *this;
  }
  void Clear() { list_.clear(); }

 private:
  std::vector<Subscription> list_;
};

// A list of callbacks. Raising calls the handlers subscribed when it began, in order of
// subscription, skipping any removed meanwhile; a handler may subscribe, unsubscribe or destroy the
// object that holds the event (the remaining handlers are then skipped).
template <typename... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { state_->closed = true; }

  // The handler runs until the returned subscription ends.
  [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> handler) {
    auto id = Add(std::move(handler));
    return Subscription(std::weak_ptr<State>(state_), id);
  }

  // Binds a method of a tracked object for the life of the event; it is skipped once the object is
  // gone. This is how templates wire events to the objects they build.
  template <typename T, typename Method>
  void Bind(Handle<T> target, Method method) {
    Add([target, method](Args... args) {
      if (T* object = target.Get()) std::invoke(method, *object, args...);
    });
  }
  // A plain function for the life of the event.
  void Bind(std::function<void(Args...)> handler) { Add(std::move(handler)); }

  template <typename... Passed>
  void Raise(Passed&&... args) {
    std::shared_ptr<State> state = state_;  // survives the event's destruction by a handler
    ++state->raising;
    std::size_t count = state->slots.size();
    for (std::size_t i = 0; i < count && !state->closed; ++i) {
      if (!state->slots[i].alive) continue;
      auto handler = state->slots[i].handler;  // the slot list may grow while it runs
      handler(args...);
    }
    --state->raising;
    state->Compact();
  }
  void operator()(Args... args) { Raise(args...); }

  bool Empty() const {
    for (const auto& slot : state_->slots) {
      if (slot.alive) return false;
    }
    return true;
  }
  void Clear() {
    for (auto& slot : state_->slots) slot.alive = false;
    state_->Compact();
  }

 private:
  using State = Detail::EventState<Args...>;

  std::uint64_t Add(std::function<void(Args...)> handler) {
    auto id = state_->nextId++;
    state_->slots.push_back({id, std::move(handler)});
    return id;
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Engine
