/*
 * Turns the level table's JSON into rows and answers level, threshold and coin questions from
 * them. Without rows, levels lie a flat kExperiencePerLevel apart; past the last row that step
 * continues from its threshold.
 */
#include "account/level_table.h"

#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace Tallowen {

std::optional<std::vector<LevelTable::LevelDefinition>> LevelTable::Parse(std::string_view text) {
  try {
    nlohmann::json table = nlohmann::json::parse(text);
    if (!table.is_array()) return std::nullopt;
    std::vector<LevelDefinition> rows;
    for (const auto& row : table) {
      // at() and get throw on a missing or mistyped field, so one bad row rejects the whole table.
      rows.push_back(
          {row.at("level").get<int>(), row.at("xp").get<int>(), row.at("coins").get<int>()});
    }
    return rows;
  } catch (const std::exception& failure) {
    Engine::Log::Exception("Reading the level table", failure);
    return std::nullopt;
  }
}

int LevelTable::LevelForExperience(int experience) const {
  if (rows_.empty()) return experience / kExperiencePerLevel;
  int level = 0;
  for (const auto& row : rows_) {
    if (row.xpThreshold <= experience) level = row.level;
  }
  const LevelDefinition& last = rows_.back();
  // With a last row of level 10 at 9000, experience 13500 gives 10 + 4500 / 2000 = 12;
  // ExperienceForLevel(12) gives back 13000.
  if (last.xpThreshold < experience) level += (experience - last.xpThreshold) / kExperiencePerLevel;
  return level;
}

int LevelTable::ExperienceForLevel(int level) const {
  if (rows_.empty()) return level * kExperiencePerLevel;
  for (const auto& row : rows_) {
    if (row.level == level) return row.xpThreshold;
  }
  const LevelDefinition& last = rows_.back();
  return (level - last.level) * kExperiencePerLevel + last.xpThreshold;
}

int LevelTable::CoinsForLevel(int level) const {
  if (rows_.empty() || level < 1) return 0;
  // Found by position, not by the row's level field: level 1 is index 0.
  auto index = static_cast<std::size_t>(level - 1);
  return index < rows_.size() ? rows_[index].coins : rows_.back().coins;
}

}  // namespace Tallowen
