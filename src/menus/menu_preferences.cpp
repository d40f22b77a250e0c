/*
 * Lets the menus read and change single values of the game configuration. Reads and writes ask the
 * storage manager for its store at each call, so nothing is cached here.
 */
#include "menus/menu_preferences.h"

#include "core/storage_manager.h"
#include "platform/storage/preference_store.h"
#include "rules/enums.h"

std::optional<std::int64_t> MenuPreferences::ReadInteger(std::string_view key) const {
  Engine::PreferenceStore* store = StorageManager::Store();
  if (store == nullptr) return std::nullopt;
  return store->GetInt(key);
}

// The frame's commit saves it.
void MenuPreferences::WriteIntegerAndSave(std::string_view key, std::int64_t value) {
  if (Engine::PreferenceStore* store = StorageManager::Store()) store->SetInt(key, value);
}

Tallowen::Difficulty MenuPreferences::StoredDifficulty() {
  std::optional<std::int64_t> stored = MenuPreferences().ReadInteger(Tallowen::kDifficultyKey);
  if (!stored) return Tallowen::Difficulty::Easy;
  return Tallowen::Enums::FromNumber<Tallowen::Difficulty>(*stored).value_or(
      Tallowen::Difficulty::Easy);
}

void MenuPreferences::StoreDifficulty(Tallowen::Difficulty difficulty) {
  // One object serves both the load and the change: the configuration is read through it and the
  // new value goes back through it, which keeps the key names in the rules code and not in the
  // menus.
  MenuPreferences preferences;
  Tallowen::RummyConfiguration::Load(preferences).SetDifficulty(difficulty, preferences);
}

void MenuPreferences::StoreGameType(Tallowen::GameType type) {
  MenuPreferences preferences;
  Tallowen::RummyConfiguration::Load(preferences).SetType(type, preferences);
}
