#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Tallowen {

// Where the managers read the time: the platform's clock, handed over by the application.
using UtcClock = std::function<std::chrono::system_clock::time_point()>;

// Stored instants: a local date and time as the decimal text of a 64-bit serial value whose low
// 62 bits count 100 ns ticks since 0001-01-01 00:00 and whose top two bits are 1 and 0 (the
// local-time marker), so the text is negative. Instants are compared as local wall times.
class StoredDate {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86'400;

  // Local wall-clock ticks since 0001-01-01 of a moment.
  static std::int64_t LocalTicks(std::chrono::system_clock::time_point utc);
  static std::string ToText(std::int64_t localTicks);
  // The ticks of a stored text; an absent or unreadable text reads as 0001-01-01 (0 ticks).
  static std::int64_t FromText(std::optional<std::string_view> text);

  static std::int64_t Midnight(std::int64_t localTicks) {
    return localTicks - localTicks % kTicksPerDay;
  }
  // Sunday 0 to Saturday 6.
  static int DayOfWeek(std::int64_t localTicks) {
    return static_cast<int>((localTicks / kTicksPerDay + 1) % 7);
  }
  // "hh:mm:ss" of the time left until `end`, days folded into the hours; "00:00:00" once past.
  static std::string TimeLeftText(std::int64_t nowTicks, std::int64_t endTicks);
};

}  // namespace Tallowen
