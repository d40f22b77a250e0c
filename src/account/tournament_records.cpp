/*
 * Turns the backend's weekly tournament texts and leaderboard into plain records and formats them
 * for display. Parsing does not throw on malformed JSON: a text of the wrong overall form gives no
 * record, while a bad number inside a good one becomes 0. TournamentResult splits its prize list
 * and leaves each piece to TournamentPrize, and TournamentDefinition copies the board while
 * picking out the player's own entry.
 */
#include "account/tournament_records.h"

#include <fmt/format.h>
#include <utf8.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/services/backend_client.h"

namespace Tallowen {

namespace {

using json = nlohmann::json;

// The whole text as a decimal number, or 0.
std::int32_t NumberOf(std::string_view text) {
  std::int32_t value = 0;
  // from_chars stops at the first character that is no digit, so "12a" is caught by the end check
  // and gives 0. A number beyond 32 bits fails with an error and gives 0 too.
  auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  return failure == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::string Ordinal(std::int32_t number) {
  const char* suffix = number == 1 ? "st" : number == 2 ? "nd" : number == 3 ? "rd" : "th";
  return std::to_string(number) + suffix;
}

// The name shown for an entry: the part after the number that the profile puts before it; a
// player without a name is "Me" to themselves and a number made of the identifier to others.
std::string ShownName(const Engine::BackendLeaderboardEntry& entry, bool own) {
  if (entry.displayName.empty()) {
    if (own) return "Me";
    // Adds up the UTF-16 code units of the identifier: "AB" is 65 + 66, shown as "Player 131".
    std::int64_t sum = 0;
    for (char16_t unit : utf8::utf8to16(entry.playerId)) sum += unit;
    return "Player " + std::to_string(sum);
  }
  auto dash = entry.displayName.find('-');
  if (dash == std::string::npos) return entry.displayName;
  // The name ends at a second dash if there is one: "12-Ann-x" has dashes at 2 and 6, so 3
  // characters from 3 give "Ann". "12-Ann" has no second dash and runs to the end.
  auto next = entry.displayName.find('-', dash + 1);
  return entry.displayName.substr(dash + 1, next == std::string::npos ? next : next - dash - 1);
}

}  // namespace

TournamentPrize TournamentPrize::FromText(std::string_view text) {
  auto colon = text.find(':');
  // Exactly one colon is required. "CO:5000" gives 5000 coins, "CO:x" gives coins with quantity 0,
  // and "CO:5:6" gives the default None prize.
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
    return {};
  }
  std::string_view code = text.substr(0, colon);
  PrizeType type = code == "CO"   ? PrizeType::Coins
                   : code == "CH" ? PrizeType::Chips
                   : code == "XP" ? PrizeType::Experience
                                  : PrizeType::None;
  return {type, NumberOf(text.substr(colon + 1))};
}

std::optional<TournamentResult> TournamentResult::FromText(const std::string& text) {
  // The last argument turns exceptions off; a text that does not parse gives a discarded value,
  // which fails the object test below.
  json object = json::parse(text, nullptr, false);
  if (!object.is_object() || !object.contains("rank") || !object["rank"].is_string() ||
      !object.contains("prize") || !object["prize"].is_string()) {
    Engine::Log::Warning("PlayFabManager: the weekly result is not of its form; ignored: {}", text);
    return std::nullopt;
  }
  TournamentResult result;
  result.text = text;
  result.rank = NumberOf(object["rank"].get<std::string>());
  // A view into the string held by `object`, which must therefore outlive the loop.
  std::string_view prizes = object["prize"].get_ref<const std::string&>();
  // Takes one piece per round up to the next comma: "CO:5000,CH:200" gives two prizes. The last
  // piece has no comma and ends the loop, so even an empty text adds one None prize.
  while (true) {
    auto comma = prizes.find(',');
    result.prizes.push_back(TournamentPrize::FromText(prizes.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    prizes.remove_prefix(comma + 1);
  }
  // When the key is present, only the string "true" marks the result as given.
  result.rewarded = !object.contains("rewarded") ||
                    (object["rewarded"].is_string() && object["rewarded"] == "true");
  return result;
}

// Summed in 64 bits, so several large 32-bit quantities do not overflow; Chips does the same.
std::int64_t TournamentResult::Coins() const {
  std::int64_t sum = 0;
  for (const auto& prize : prizes) {
    if (prize.type == PrizeType::Coins) sum += prize.quantity;
  }
  return sum;
}

std::int64_t TournamentResult::Chips() const {
  std::int64_t sum = 0;
  for (const auto& prize : prizes) {
    if (prize.type == PrizeType::Chips) sum += prize.quantity;
  }
  return sum;
}

std::string TournamentPrizeRow::PositionText() const {
  if (min == 1 && max == 1) return "1st Place";
  return Ordinal(min) + " - " + Ordinal(max);
}

std::optional<std::vector<TournamentPrizeRow>> TournamentPrizeRow::ListFromText(
    const std::string& text) {
  json list = json::parse(text, nullptr, false);
  if (!list.is_array()) return std::nullopt;
  std::vector<TournamentPrizeRow> rows;
  // A missing key or a value that is not an integer reads as 0, so an incomplete row is kept with
  // zeros.
  auto number = [](const json& row, const char* key) {
    return row.contains(key) && row[key].is_number_integer() ? row[key].get<std::int32_t>() : 0;
  };
  for (const json& row : list) {
    if (!row.is_object()) {
      Engine::Log::Warning("PlayFabManager: a prize row is not an object; left out: {}",
                           row.dump());
      continue;
    }
    rows.push_back(
        {number(row, "min"), number(row, "max"), number(row, "coins"), number(row, "chips")});
  }
  return rows;
}

TournamentDefinition TournamentDefinition::FromLeaderboard(const Engine::BackendLeaderboard& board,
                                                           const std::string& playerId) {
  TournamentDefinition definition;
  definition.nextReset = board.nextReset;
  for (const auto& entry : board.entries) {
    bool own = entry.playerId == playerId;
    definition.scores.push_back(
        {entry.playerId, ShownName(entry, own), entry.value, entry.position});
    // Positions count from 0, so a playerRank of 0 alone does not tell first place from a player
    // who is not on the board.
    if (own) {
      definition.playerScore = entry.value;
      definition.playerRank = entry.position;
    }
  }
  return definition;
}

std::string TournamentDefinition::TimeLeftForReset(
    std::chrono::system_clock::time_point now) const {
  using namespace std::chrono;
  // Cut to whole seconds, so less than one second left already shows as "00:00:00".
  auto left = duration_cast<seconds>(nextReset - now).count();
  if (left <= 0) return "00:00:00";
  auto days = left / 86'400;
  // A span of a week and more is shown within its last week.
  if (days >= 8) days -= 7;
  // Each unit is the total in that unit less what the larger one holds: 93,784 seconds are 1 day,
  // 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds, shown as "1d:02:03:04".
  auto hours = left / 3600 % 24;
  auto minutes = left / 60 % 60;
  auto secs = left % 60;
  if (days >= 1) return fmt::format("{}d:{:02}:{:02}:{:02}", days, hours, minutes, secs);
  return fmt::format("{:02}:{:02}:{:02}", hours, minutes, secs);
}

}  // namespace Tallowen
