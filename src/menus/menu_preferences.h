#pragma once

#include "rules/game_enums.h"
#include "rules/rummy_configuration.h"

// The game configuration's keys ("gameType", "difficulty") as the menus read and write them, in
// the preference store of the storage manager. Without a manager nothing is stored.
class MenuPreferences final : public Tallowen::ConfigurationPreferences {
 public:
  std::optional<std::int64_t> ReadInteger(std::string_view key) const override;
  void WriteIntegerAndSave(std::string_view key, std::int64_t value) override;

  // The stored difficulty; Easy when none or one out of range is stored.
  static Tallowen::Difficulty StoredDifficulty();
  static void StoreDifficulty(Tallowen::Difficulty difficulty);
  static void StoreGameType(Tallowen::GameType type);
};
