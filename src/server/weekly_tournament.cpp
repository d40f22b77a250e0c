/*
 * Works out when the weekly tournament next settles, writes such moments as UTC text, and reads
 * the prize rows out of the title data. The functions share no state; times are whole seconds
 * since 1970, and bad prize data costs rows and a warning, not an exception.
 */
#include "server/weekly_tournament.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace Server {

namespace {

using json = nlohmann::json;

constexpr std::int64_t kSecondsPerDay = 86'400;

}  // namespace

std::int64_t NextWeekEnd(std::int64_t now) {
  std::int64_t days = now >= 0 ? now / kSecondsPerDay : (now - kSecondsPerDay + 1) / kSecondsPerDay;
  // Day 0 was a Thursday, four days after a Sunday, hence the 4. For `now` = 0 this gives day -4,
  // and the result is day 3, 259200. A moment exactly on Sunday 00:00 yields the following Sunday,
  // not itself.
  std::int64_t sunday = days - (days + 4) % 7;  // the Sunday that began this week
  return sunday * kSecondsPerDay + kSecondsPerWeek;
}

std::string UtcText(std::int64_t seconds) {
  using namespace std::chrono;
  sys_seconds moment{std::chrono::seconds(seconds)};
  auto day = floor<days>(moment);
  year_month_day date{day};
  hh_mm_ss time{moment - day};
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::vector<PrizeRow> PrizeTableOf(const std::map<std::string, std::string>& titleData) {
  std::vector<PrizeRow> rows;
  auto found = titleData.find(kPrizeTableKey);
  if (found == titleData.end()) return rows;
  // With exceptions off, unparsable text gives a discarded value, which fails the array test below
  // like any other non-list.
  json table = json::parse(found->second, nullptr, false);
  if (!table.is_array()) {
    Engine::Log::Warning("The title data {} is not a list: no weekly prizes", kPrizeTableKey);
    return rows;
  }
  auto number = [](const json& row, const char* key) -> std::int64_t {
    return row.contains(key) && row[key].is_number_integer() ? row[key].get<std::int64_t>() : 0;
  };
  for (const json& row : table) {
    if (!row.is_object() || !row.contains("min") || !row["min"].is_number_integer() ||
        !row.contains("max") || !row["max"].is_number_integer()) {
      Engine::Log::Warning("A row of {} has no ranks; left out: {}", kPrizeTableKey, row.dump());
      continue;
    }
    // Missing or non-integer prizes count as 0, and negative ones are raised to 0.
    rows.push_back({number(row, "min"), number(row, "max"),
                    std::max<std::int64_t>(0, number(row, "coins")),
                    std::max<std::int64_t>(0, number(row, "chips"))});
  }
  return rows;
}

}  // namespace Server
