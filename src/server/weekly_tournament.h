#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The weekly tournament's calendar and prize table: one leaderboard of one statistic, settled
// every Sunday at 00:00 UTC.
namespace Server {

inline constexpr std::string_view kWeeklyStatistic = "Tournament.Weekly";
// The read-only data key under which a player's prize waits to be collected.
inline constexpr const char* kWeeklyPrizeKey = "Weekly.Prize";
// The title data key of the prize table.
inline constexpr const char* kPrizeTableKey = "Tournament.Prizes.Weekly";
inline constexpr std::int64_t kSecondsPerWeek = std::int64_t{7} * 86'400;

// The first Sunday 00:00 UTC after `now` (seconds since 1970, a Thursday).
std::int64_t NextWeekEnd(std::int64_t now);

// "2027-01-03T00:00:00Z" of seconds since 1970.
std::string UtcText(std::int64_t seconds);

// A row of the prize table: ranks `min` to `max` (1 for the winner) win the coins and chips.
struct PrizeRow {
  std::int64_t min = 0;
  std::int64_t max = 0;
  std::int64_t coins = 0;
  std::int64_t chips = 0;
};

// The prize table of the title data; a malformed table or row is logged and left out.
std::vector<PrizeRow> PrizeTableOf(const std::map<std::string, std::string>& titleData);

}  // namespace Server
