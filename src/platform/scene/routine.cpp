/*
 * Keeps started coroutines in one list and resumes each when its wait is over, from a timed pass
 * and an end-of-frame pass. Start runs a routine at once to its first wait; Run then records the
 * wait that the coroutine left in its promise. While a pass or a start is on the stack, `depth_`
 * holds back removal, so list indices stay valid even when a routine starts or stops others.
 */
#include "platform/scene/routine.h"

#include <exception>

#include "platform/base/log.h"

namespace Engine {

// A failure is logged and the coroutine then counts as done, so Run finishes it like one that
// returned.
void Routine::promise_type::unhandled_exception() noexcept {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& failure) {
    Log::Exception("Routine", failure);
  } catch (...) {
    Log::Error("Routine: unknown exception");
  }
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& entry : entries_) {
    if (entry.handle) entry.handle.destroy();
  }
}

RoutineId RoutineScheduler::Start(const Component* owner, Routine routine, double now,
                                  std::uint64_t frame) {
  Entry entry;
  entry.id = nextId_++;
  entry.owner = owner;
  entry.handle = routine.Release();
  if (!entry.handle) return 0;
  RoutineId id = entry.id;
  // Listed before its first run, so that a stop from inside the routine finds it.
  entries_.push_back(entry);
  ++depth_;
  Run(entries_.size() - 1, now, frame);
  --depth_;
  Compact();
  return IsRunning(id) ? id : 0;
}

void RoutineScheduler::Run(std::size_t index, double now, std::uint64_t frame) {
  auto handle = entries_[index].handle;
  entries_[index].running = true;
  // Cleared first, so a suspension that names no wait reads as None, which ResumeTimed takes as
  // the next frame.
  handle.promise().wait = Routine::Wait::None;
  handle.resume();
  // The list may have grown while the routine ran: index again.
  Entry& entry = entries_[index];
  entry.running = false;
  if (handle.done() || entry.stopped) {
    Finish(entry);
    return;
  }
  entry.wait = handle.promise().wait;
  entry.waitFrame = frame;
  entry.resumeAt = now + handle.promise().seconds;
}

void RoutineScheduler::Finish(Entry& entry) {
  if (entry.handle) entry.handle.destroy();
  entry.handle = nullptr;
  entry.stopped = true;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& entry : entries_) {
    if (entry.id != id || entry.stopped) continue;
    entry.stopped = true;
    // A coroutine can't be destroyed while it is executing; Run destroys a running one at its next
    // suspension.
    if (!entry.running) Finish(entry);
  }
  Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
  bool any = false;
  for (auto& entry : entries_) {
    if (entry.owner != owner || entry.stopped) continue;
    any = true;
    entry.stopped = true;
    if (!entry.running) Finish(entry);
  }
  if (any) Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
  for (const auto& entry : entries_) {
    // A stopped routine that is still on the stack already reads as not running.
    if (entry.id == id) return !entry.stopped;
  }
  return false;
}

std::size_t RoutineScheduler::Count(const Component* owner) const {
  std::size_t count = 0;
  for (const auto& entry : entries_) count += entry.owner == owner && !entry.stopped;
  return count;
}

void RoutineScheduler::ResumeTimed(double now, std::uint64_t frame) {
  ++depth_;
  std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry& entry = entries_[i];
    // A routine that suspended in frame 7 is passed over until frame 8, even with a wait of zero
    // seconds.
    if (entry.stopped || entry.waitFrame >= frame) continue;
    // The tolerance absorbs rounding: 0.1 + 0.2 gives a `resumeAt` just above 0.3, and a `now` of
    // 0.3 still counts as due.
    bool due = entry.wait == Routine::Wait::NextFrame || entry.wait == Routine::Wait::None ||
               (entry.wait == Routine::Wait::Seconds && now >= entry.resumeAt - 1e-9);
    if (due) Run(i, now, frame);
  }
  --depth_;
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame(double now, std::uint64_t frame) {
  ++depth_;
  std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry& entry = entries_[i];
    if (entry.stopped || entry.wait != Routine::Wait::EndOfFrame) continue;
    // A routine that reached this wait while the end of this frame was already being handled
    // waits for the next one; those are past `count`.
    Run(i, now, frame);
    Entry& after = entries_[i];
    // Routines that wait for the end of the frame again go on at the next frame's end.
    if (!after.stopped && after.wait == Routine::Wait::EndOfFrame) after.waitFrame = frame;
  }
  --depth_;
  Compact();
}

void RoutineScheduler::Compact() {
  if (depth_ > 0) return;
  std::erase_if(entries_, [](const Entry& entry) { return entry.stopped && !entry.running; });
}

}  // namespace Engine
