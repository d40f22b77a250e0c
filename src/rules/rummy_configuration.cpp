/*
 * Loads game settings from the stored preferences, builds configurations for a mode or game type,
 * and writes single settings back. ForMode and ForGameType start from Load and then set the mode,
 * while Plain skips the preferences. Load alone leaves the mode and player count at their
 * defaults.
 */
#include "rules/rummy_configuration.h"

#include "rules/enums.h"

namespace Tallowen {
namespace {

std::int64_t Stored(const ConfigurationPreferences& preferences, std::string_view key) {
  return preferences.ReadInteger(key).value_or(0);
}

// Only the menus write "gameType", and only Single or Tutorial: anything else was damaged, and an
// online or friendly type would make an offline board play as one.
GameType StoredGameType(std::int64_t stored) {
  // Compares raw numbers, so any value but Tutorial's, even one outside the enum, becomes Single.
  return stored == static_cast<std::int64_t>(GameType::Tutorial) ? GameType::Tutorial
                                                                 : GameType::Single;
}

}  // namespace

int RummyConfiguration::PlayerCountForMode(GameMode mode) {
  switch (mode) {
    case GameMode::Regular:
    case GameMode::DealerGambit:
    case GameMode::Speed:
      return 2;
    case GameMode::ThreePlayers:
      return 3;
    default:
      return 4;
  }
}

// RummyBoard::SetUpSeats takes its number of seats from playerCount, so the two fields have to
// change together.
void RummyConfiguration::UpdateVariant(GameMode mode) {
  variant = mode;
  playerCount = PlayerCountForMode(mode);
}

RummyConfiguration RummyConfiguration::Load(const ConfigurationPreferences& preferences) {
  RummyConfiguration config;
  // A missing key reads as 0; a number that is no Difficulty falls back to Easy.
  config.difficulty =
      Enums::FromNumber<Difficulty>(Stored(preferences, kDifficultyKey)).value_or(Difficulty::Easy);
  config.type = StoredGameType(Stored(preferences, kGameTypeKey));
  config.difficultyLevel = static_cast<int>(Stored(preferences, kDifficultyLevelKey));
  return config;
}

RummyConfiguration RummyConfiguration::ForMode(GameMode mode,
                                               const ConfigurationPreferences& preferences) {
  RummyConfiguration config = Load(preferences);
  config.UpdateVariant(mode);
  return config;
}

RummyConfiguration RummyConfiguration::ForGameType(GameType type, GameMode currentMode,
                                                   const ConfigurationPreferences& preferences) {
  RummyConfiguration config = Load(preferences);
  // Replaces the loaded type in this object only, so Online can be set here though Load never
  // yields it.
  config.type = type;
  config.UpdateVariant(currentMode);
  return config;
}

// Reads no preferences, so difficulty and level stay at the struct's defaults.
RummyConfiguration RummyConfiguration::Plain(GameMode mode, GameType type) {
  RummyConfiguration config;
  config.type = type;
  config.UpdateVariant(mode);
  return config;
}

// Load gives back only Single or Tutorial, so another type written here is read back as Single.
void RummyConfiguration::SetType(GameType value, ConfigurationPreferences& preferences) {
  type = value;
  preferences.WriteIntegerAndSave(kGameTypeKey, static_cast<std::int64_t>(value));
}

void RummyConfiguration::SetDifficulty(Difficulty value, ConfigurationPreferences& preferences) {
  difficulty = value;
  preferences.WriteIntegerAndSave(kDifficultyKey, static_cast<std::int64_t>(value));
}

void RummyConfiguration::SetDifficultyLevel(int value, ConfigurationPreferences& preferences) {
  difficultyLevel = value;
  preferences.WriteIntegerAndSave(kDifficultyLevelKey, value);
}

}  // namespace Tallowen
