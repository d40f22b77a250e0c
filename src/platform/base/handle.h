#pragma once

#include <memory>

namespace Engine {

// Something that weak handles can point at. Each object has its own liveness token, which dies with
// it; copies get a fresh token.
class Trackable {
 public:
  Trackable() = default;
  Trackable(const Trackable&) : token_(std::make_shared<char>()) {}
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): each keeps its own token
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() = default;

  std::weak_ptr<const void> Token() const { return token_; }

 private:
  std::shared_ptr<char> token_ = std::make_shared<char>();
};

// A weak reference to a node, a component or any other Trackable: empty once the target is gone.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : target_(target) {  // NOLINT: handles are made from pointers freely
    if (target) token_ = target->Token();
  }
  Handle(T& target) : Handle(&target) {}  // NOLINT
  template <typename U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}  // NOLINT

  // The target, or null once it has been destroyed.
  T* Get() const { return token_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> token_;
};

}  // namespace Engine
