#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/shared_instance.h"

namespace Tallowen {

// The experience levels of "Data/Levels": row i holds level i + 1, its experience threshold and
// the coins paid on reaching it. Past the last row every level costs kExperiencePerLevel more and
// pays what the last row pays.
class LevelTable : public SharedInstance<LevelTable> {
 public:
  static constexpr int kExperiencePerLevel = 2000;

  struct LevelDefinition {
    int level = 0;
    int xpThreshold = 0;
    int coins = 0;
  };

  // The rows of a table's text; nothing when it is not a JSON array of level rows.
  static std::optional<std::vector<LevelDefinition>> Parse(std::string_view text);

  explicit LevelTable(std::vector<LevelDefinition> rows) : rows_(std::move(rows)) {}

  const std::vector<LevelDefinition>& Rows() const { return rows_; }
  int LevelForExperience(int experience) const;
  int ExperienceForLevel(int level) const;
  int CoinsForLevel(int level) const;

 private:
  std::vector<LevelDefinition> rows_;
};

}  // namespace Tallowen
