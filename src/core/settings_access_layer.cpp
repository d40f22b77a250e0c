/*
 * Reads and writes the player's settings through small typed helpers over StorageManager::Store(),
 * which is asked for on every call and may be null: reads then give their defaults and nothing is
 * written. Setters store first and only then tell others, since whoever is told may read the
 * setting back at once. GetTheme is the one getter that can write: it checks the id with the
 * connected theme table and stores the default over one that fails. ConnectThemes therefore has to
 * run before the first GetTheme.
 */
#include "core/settings_access_layer.h"

#include <fmt/format.h>

#include "core/notification_manager.h"
#include "core/sound_manager.h"
#include "core/storage_manager.h"
#include "platform/storage/preference_store.h"
#include "rules/enums.h"

namespace Tallowen {
namespace {

constexpr std::string_view kPlaySoundsKey = "PlaySounds";
constexpr std::string_view kGameSpeedKey = "GameSpeed";
constexpr std::string_view kThemeKey = "CurrentThemeValue";
constexpr std::string_view kLegacyThemeKey = "CurrentTheme";
constexpr std::string_view kTutorialDifficultyKey = "FTUE.Difficulty";
constexpr std::string_view kTutorialBetterHandsKey = "FTUE.BetterHands";
constexpr std::string_view kTutorialUserScoreKey = "FTUE.UserScore";
constexpr std::string_view kTutorialOpponentScoreKey = "FTUE.OpponentScore";
constexpr std::string_view kOnlineBetLevelKey = "OnlineBetLevel";
constexpr std::string_view kThemeCategoryKey = "ThemeCategory";

constexpr int kTutorialUserScore = 300;
constexpr int kTutorialOpponentScore = 100;

// Booleans are the texts "True" and "False"; only "True" reads as true.
bool ReadBool(std::string_view key, bool fallback) {
  Engine::PreferenceStore* store = StorageManager::Store();
  std::optional<std::string> text = store == nullptr ? std::nullopt : store->GetString(key);
  // The fallback serves only a missing text. A stored "true" or "1" is present, so it reads as
  // false even where the fallback is true.
  return text ? *text == "True" : fallback;
}

void WriteBool(std::string_view key, bool value) {
  if (auto* store = StorageManager::Store()) store->SetString(key, value ? "True" : "False");
}

std::int64_t ReadInt(std::string_view key, std::int64_t fallback) {
  Engine::PreferenceStore* store = StorageManager::Store();
  return store == nullptr ? fallback : store->GetInt(key).value_or(fallback);
}

void WriteInt(std::string_view key, std::int64_t value) {
  if (auto* store = StorageManager::Store()) store->SetInt(key, value);
}

// Members are stored by number, so renumbering an enum changes what saved settings mean. A number
// that matches no member gives the fallback instead of an enum value that no code expects.
template <class T>
T ReadMember(std::string_view key, T fallback) {
  return Enums::FromNumber<T>(ReadInt(key, static_cast<std::int64_t>(fallback))).value_or(fallback);
}

}  // namespace

bool SettingsAccessLayer::GetPlaySounds() {
  return ReadBool(kPlaySoundsKey, true);
}

void SettingsAccessLayer::UpdateSounds(bool on) {
  WriteBool(kPlaySoundsKey, on);
  // UpdatePlaySounds takes no argument and reads the setting back, so the write has to come first.
  SoundManager::UpdatePlaySounds();
}

GameSpeed SettingsAccessLayer::GetSpeed() {
  return ReadMember(kGameSpeedKey, GameSpeed::Fast);
}

void SettingsAccessLayer::UpdateGameSpeed(GameSpeed speed) {
  WriteInt(kGameSpeedKey, static_cast<std::int64_t>(speed));
  NotificationManager::PostNotification(nullptr, SPEED_NOTIFICATION);
}

std::string SettingsAccessLayer::GetTheme() {
  Engine::PreferenceStore* store = StorageManager::Store();
  if (store == nullptr) return std::string(kDefaultTheme);
  std::string id(kDefaultTheme);
  // The legacy number counts only while the text key is absent. A number with a Theme member
  // becomes that member's name plus "Theme"; one without a member, say 42, becomes "42Theme" and
  // is left for the table to judge.
  if (auto stored = store->GetString(kThemeKey)) {
    id = *stored;
  } else if (auto old = store->GetInt(kLegacyThemeKey)) {
    auto theme = Enums::FromNumber<Theme>(*old);
    id = theme ? fmt::format("{}Theme", Enums::Name(*theme)) : fmt::format("{}Theme", *old);
  }
  SettingsAccessLayer* layer = Shared();
  bool known = layer != nullptr && layer->themes_.knows && layer->themes_.knows(id);
  // A legacy value that the table knows is returned without being stored.
  if (known) return id;
  // Storing the default also ends the legacy lookup, because the text key now exists.
  store->SetString(kThemeKey, std::string(kDefaultTheme));
  return std::string(kDefaultTheme);
}

// The id is stored unchecked; GetTheme judges it at the next read. The callback is optional and
// runs even when there is no store.
void SettingsAccessLayer::UpdateTheme(std::string_view themeId) {
  if (auto* store = StorageManager::Store()) store->SetString(kThemeKey, std::string(themeId));
  SettingsAccessLayer* layer = Shared();
  if (layer != nullptr && layer->themes_.settingUpdated) layer->themes_.settingUpdated();
}

Difficulty SettingsAccessLayer::GetFTUEDifficulty() {
  return ReadMember(kTutorialDifficultyKey, Difficulty::Easy);
}

bool SettingsAccessLayer::GetFTUEBetterHands() {
  return ReadBool(kTutorialBetterHandsKey, true);
}

int SettingsAccessLayer::GetFTUEUserScore() {
  return static_cast<int>(ReadInt(kTutorialUserScoreKey, kTutorialUserScore));
}

int SettingsAccessLayer::GetFTUEOpponentScore() {
  return static_cast<int>(ReadInt(kTutorialOpponentScoreKey, kTutorialOpponentScore));
}

int SettingsAccessLayer::GetOnlineBetLevel() {
  return static_cast<int>(ReadInt(kOnlineBetLevelKey, 0));
}

void SettingsAccessLayer::UpdateOnlineBetLevel(int level) {
  WriteInt(kOnlineBetLevelKey, level);
}

ThemeCategory SettingsAccessLayer::GetThemeCategory() {
  return ReadMember(kThemeCategoryKey, ThemeCategory::Games);
}

void SettingsAccessLayer::UpdateThemeCategory(ThemeCategory category) {
  WriteInt(kThemeCategoryKey, static_cast<std::int64_t>(category));
}

}  // namespace Tallowen
