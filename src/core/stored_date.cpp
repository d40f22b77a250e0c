/*
 * Converts between clock time, local ticks and stored text. Ticks are plain integers that can be
 * compared and subtracted; only ToText adds the marker bits, and FromText strips them again.
 */
#include "core/stored_date.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>

namespace Tallowen {
namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// Bit 63 makes the signed number negative. The mask keeps bits 0 to 61, so bit 62 is cleared too.
constexpr std::uint64_t kLocalMarker = std::uint64_t{1} << 63;
constexpr std::uint64_t kTickMask = (std::uint64_t{1} << 62) - 1;

}  // namespace

std::int64_t StoredDate::LocalTicks(std::chrono::system_clock::time_point utc) {
  auto since = std::chrono::duration_cast<std::chrono::microseconds>(utc.time_since_epoch());
  std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::seconds>(since)));
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_gmtoff is the offset from UTC in seconds at that moment, daylight saving included. One hour
  // ahead adds 3'600'000'000 microseconds, which the factor 10 turns into 36'000'000'000 ticks.
  return kUnixEpochTicks + (since.count() + std::int64_t{local.tm_gmtoff} * 1'000'000) * 10;
}

std::string StoredDate::ToText(std::int64_t localTicks) {
  auto serial = static_cast<std::uint64_t>(localTicks) & kTickMask;
  // For example, 0 ticks become "-9223372036854775808", which FromText masks back to 0.
  return std::to_string(static_cast<std::int64_t>(serial | kLocalMarker));
}

std::int64_t StoredDate::FromText(std::optional<std::string_view> text) {
  if (!text) return 0;
  std::int64_t serial = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), serial);
  // The whole text must be a number: "12x" reads as 0, not 12.
  if (error != std::errc() || end != text->data() + text->size()) return 0;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(serial) & kTickMask);
}

std::string StoredDate::TimeLeftText(std::int64_t nowTicks, std::int64_t endTicks) {
  if (endTicks <= nowTicks) return "00:00:00";
  std::int64_t seconds = (endTicks - nowTicks) / kTicksPerSecond;
  // Part seconds are dropped and hours may pass 24: 90061 seconds give "25:01:01".
  return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace Tallowen
