/*
 * Reads the system clock's times from the standard library and moves the virtual clock's two times
 * together.
 */
#include "platform/base/clock.h"

namespace Engine {

double SystemClock::SteadySeconds() const {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Clock::TimePoint SystemClock::UtcNow() const {
  return std::chrono::system_clock::now();
}

VirtualClock::VirtualClock()
    : utc_(std::chrono::sys_days{std::chrono::year{2024} / std::chrono::January / 1}) {}

void VirtualClock::Advance(double seconds) {
  steady_ += seconds;
  // The cast cuts off what is smaller than one tick of system_clock; steady_ keeps it.
  utc_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(seconds));
}

}  // namespace Engine
