#pragma once

#include <chrono>

namespace Engine {

// Where time comes from: a steady clock for frame timing and the UTC date and time. The real
// program uses SystemClock; tests use VirtualClock and move it by hand.
class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  virtual ~Clock() = default;
  // Seconds on a steady clock; only differences mean anything.
  virtual double SteadySeconds() const = 0;
  virtual TimePoint UtcNow() const = 0;
};

class SystemClock final : public Clock {
 public:
  double SteadySeconds() const override;
  TimePoint UtcNow() const override;
};

class VirtualClock final : public Clock {
 public:
  // Starts at midnight UTC on 1 January 2024 unless told otherwise.
  VirtualClock();
  explicit VirtualClock(TimePoint utcStart) : utc_(utcStart) {}

  double SteadySeconds() const override { return steady_; }
  TimePoint UtcNow() const override { return utc_; }

  // Moves both the steady and the UTC time forward.
  void Advance(double seconds);
  void SetUtcNow(TimePoint now) { utc_ = now; }

 private:
  double steady_ = 0;
  TimePoint utc_;
};

}  // namespace Engine
