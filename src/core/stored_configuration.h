#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/game_enums.h"
#include "rules/rummy_configuration.h"

namespace Engine {
class PreferenceStore;
}

namespace Tallowen {

// The game configuration's keys ("gameType", "difficulty", "difficultyLevel") in a preference
// store. A write is saved with the frame's commit.
class StoredConfiguration final : public ConfigurationPreferences {
 public:
  explicit StoredConfiguration(Engine::PreferenceStore& store) : store_(store) {}
  std::optional<std::int64_t> ReadInteger(std::string_view key) const override;
  void WriteIntegerAndSave(std::string_view key, std::int64_t value) override;

  // These work on the storage manager's store; without a manager nothing is stored. The
  // difficulty reads Easy when none, or one out of range, is stored.
  static Difficulty StoredDifficulty();
  static void StoreDifficulty(Difficulty difficulty);
  static void StoreGameType(GameType type);

 private:
  Engine::PreferenceStore& store_;
};

}  // namespace Tallowen
