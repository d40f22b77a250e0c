#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
struct BackendLeaderboard;
}

namespace Tallowen {

// The weekly tournament's records, as the backend gives them: the prize table, the player's result
// of the past week and the board around the player.

enum class PrizeType : std::int32_t { None = 0, Coins = 1, Chips = 2, Experience = 3 };

// A prize text: a code and a number joined by ":", CO:5000 (coins), CH:200 (chips), XP:100.
struct TournamentPrize {
  PrizeType type = PrizeType::None;
  std::int32_t quantity = 0;

  // Anything else than a known code and a number gives a None prize or a quantity of 0.
  static TournamentPrize FromText(std::string_view text);
};

// The read-only "Weekly.Prize": {"rank": "3", "prize": "CO:5000,CH:200", "rewarded": "false"}.
struct TournamentResult {
  std::vector<TournamentPrize> prizes;
  std::int32_t rank = 0;
  // A result without "rewarded" counts as given already.
  bool rewarded = true;
  std::string text;  // as the backend gave it, which tells this result from another week's

  // None when the text is not a JSON object with "rank" and "prize".
  static std::optional<TournamentResult> FromText(const std::string& text);
  // The sums of the coin and chip prizes.
  std::int64_t Coins() const;
  std::int64_t Chips() const;
};

// A row of the prize table: ranks `min` to `max` (1 for the winner) win the coins and chips.
struct TournamentPrizeRow {
  std::int32_t min = 0;
  std::int32_t max = 0;
  std::int32_t coins = 0;
  std::int32_t chips = 0;

  // "1st Place", else the bounds with their suffixes: "4th - 10th".
  std::string PositionText() const;
  // None when the text is not a JSON list; rows that are not objects are left out.
  static std::optional<std::vector<TournamentPrizeRow>> ListFromText(const std::string& text);
};

// One entry of the board. `rank` counts from 0.
struct TournamentScore {
  std::string playfabId;
  std::string displayName;
  std::int32_t score = 0;
  std::int32_t rank = 0;
};

// A read of the board around the player.
struct TournamentDefinition {
  std::vector<TournamentScore> scores;
  std::chrono::system_clock::time_point nextReset;
  // The player's own value and position; 0 and 0 when the player is not among the entries.
  std::int32_t playerScore = 0;
  std::int32_t playerRank = 0;

  // `playerId` is the signed-in player's backend identifier.
  static TournamentDefinition FromLeaderboard(const Engine::BackendLeaderboard& board,
                                              const std::string& playerId);
  // "2d:03:04:05", or "05:00:06" under a day; "00:00:00" once the reset has passed.
  std::string TimeLeftForReset(std::chrono::system_clock::time_point now) const;
};

}  // namespace Tallowen
