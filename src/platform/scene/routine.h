#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

namespace Engine {

class Component;

// A timed sequence: a coroutine that resumes on later frames. Write it as a member function of
// the component that owns it, with its parameters by value (never a capturing lambda), and start
// it with `Component::StartRoutine`:
//
//   Engine::Routine Dialog::Close(float delay) {
//     co_await Engine::Seconds(delay);
//     ...
//   }
//
// A routine runs at once up to its first wait. It ends with its owner: when the owner is
// destroyed, or its node leaves the active hierarchy.
class [[nodiscard]] Routine {
 public:
  enum class Wait { None, Seconds, NextFrame, EndOfFrame };

  struct promise_type {
    Wait wait = Wait::None;
    double seconds = 0;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using CoroutineHandle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  CoroutineHandle Release() {
    auto handle = handle_;
    handle_ = nullptr;
    return handle;
  }

 private:
  explicit Routine(CoroutineHandle handle) : handle_(handle) {}
  CoroutineHandle handle_;
};

namespace Detail {
struct RoutineWait {
  Routine::Wait wait;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoroutineHandle handle) const noexcept {
    handle.promise().wait = wait;
    handle.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};
}  // namespace Detail

// Resumes once this much game time has passed, at the earliest in the next frame.
struct Seconds : Detail::RoutineWait {
  explicit Seconds(double duration) : RoutineWait{Routine::Wait::Seconds, duration} {}
};
// Resumes in the next frame, after Update.
struct NextFrame : Detail::RoutineWait {
  NextFrame() : RoutineWait{Routine::Wait::NextFrame} {}
};
// Resumes at the end of the current frame (after drawing), or of the next one when the wait
// begins during the end of a frame.
struct EndOfFrame : Detail::RoutineWait {
  EndOfFrame() : RoutineWait{Routine::Wait::EndOfFrame} {}
};

// Identifies a started routine, for stopping it. 0 is none.
using RoutineId = std::uint64_t;

// Runs the routines of a runtime in start order. Stopping a routine that is running (it stops
// itself or its owner) lets it run on to its next wait, where it ends.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineId Start(const Component* owner, Routine routine, double now, std::uint64_t frame);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineId id) const;
  std::size_t Count(const Component* owner) const;

  // Resumes the routines whose time or frame wait is over.
  void ResumeTimed(double now, std::uint64_t frame);
  // Resumes the routines waiting for the end of the frame.
  void ResumeEndOfFrame(double now, std::uint64_t frame);

 private:
  struct Entry {
    RoutineId id = 0;
    const Component* owner = nullptr;
    Routine::CoroutineHandle handle;
    Routine::Wait wait = Routine::Wait::None;
    double resumeAt = 0;
    std::uint64_t waitFrame = 0;
    bool running = false;
    bool stopped = false;
  };

  void Run(std::size_t index, double now, std::uint64_t frame);
  void Finish(Entry& entry);
  void Compact();

  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  int depth_ = 0;
};

}  // namespace Engine
