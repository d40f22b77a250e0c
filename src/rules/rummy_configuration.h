#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rules/game_enums.h"

namespace Tallowen {

// The preference store as the configuration uses it: whole numbers under text keys. A write is
// followed at once by an explicit save.
class ConfigurationPreferences {
 public:
  virtual ~ConfigurationPreferences() = default;
  virtual std::optional<std::int64_t> ReadInteger(std::string_view key) const = 0;
  virtual void WriteIntegerAndSave(std::string_view key, std::int64_t value) = 0;
};

// The settings of one game. Saved inside the board, each field under its own name. Three fields
// are also kept in the preference store: "gameType", "difficulty" and "difficultyLevel".
struct RummyConfiguration {
  GameType type = GameType::Single;
  GameMode variant = GameMode::Regular;
  Difficulty difficulty = Difficulty::Easy;
  // A finer strength read by the computer opponent; 0 means `difficulty` applies as it stands.
  int difficultyLevel = 0;
  int playerCount = 2;
  // The seat of the person at this device.
  PlayerId playerId = PlayerId::One;

  // Reads the stored values (0 for an absent key) with mode Regular, two seats, seat One.
  static RummyConfiguration Load(const ConfigurationPreferences& preferences);
  static RummyConfiguration ForMode(GameMode mode, const ConfigurationPreferences& preferences);
  // `type` goes into the field only; `currentMode` is the game access layer's current mode.
  static RummyConfiguration ForGameType(GameType type, GameMode currentMode,
                                        const ConfigurationPreferences& preferences);
  // A configuration that no store backs, for tests, copies and the developer tools.
  static RummyConfiguration Plain(GameMode mode, GameType type = GameType::Single);

  static int PlayerCountForMode(GameMode mode);
  void UpdateVariant(GameMode mode);

  // Each writes the field and its stored value.
  void SetType(GameType value, ConfigurationPreferences& preferences);
  void SetDifficulty(Difficulty value, ConfigurationPreferences& preferences);
  void SetDifficultyLevel(int value, ConfigurationPreferences& preferences);
};

inline constexpr std::string_view kGameTypeKey = "gameType";
inline constexpr std::string_view kDifficultyKey = "difficulty";
inline constexpr std::string_view kDifficultyLevelKey = "difficultyLevel";

// One seat. Saved inside the board.
struct Player {
  PlayerId playerId = PlayerId::None;
  PlayerType type = PlayerType::User;
  std::string name = "Me";
};

}  // namespace Tallowen
