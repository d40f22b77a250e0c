#pragma once

namespace Tallowen {

// The static entry points of a run-long manager reach the one instance that the application owns.
// The first instance registers and a later one stays inert until the first is gone, so that a
// test can end one application and start another on the same data: a restart.
template <class T>
class SharedInstance {
 public:
  static T* Shared() { return current_; }

 protected:
  SharedInstance() {
    if (current_ == nullptr) current_ = static_cast<T*>(this);
  }
  ~SharedInstance() {
    if (current_ == static_cast<T*>(this)) current_ = nullptr;
  }
  SharedInstance(const SharedInstance&) = delete;
  SharedInstance& operator=(const SharedInstance&) = delete;

  bool IsShared() const { return current_ == static_cast<const T*>(this); }

 private:
  inline static T* current_ = nullptr;
};

}  // namespace Tallowen
