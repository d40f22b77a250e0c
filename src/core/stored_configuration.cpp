/*
 * Lets the game configuration read and write its integers in a preference store. The static
 * functions take the storage manager's store; to change one field they load the configuration
 * through a short-lived adapter and pass the same adapter on for the writing.
 */
#include "core/stored_configuration.h"

#include "core/storage_manager.h"
#include "platform/storage/preference_store.h"
#include "rules/enums.h"

namespace Tallowen {

std::optional<std::int64_t> StoredConfiguration::ReadInteger(std::string_view key) const {
  return store_.GetInt(key);
}

void StoredConfiguration::WriteIntegerAndSave(std::string_view key, std::int64_t value) {
  store_.SetInt(key, value);
}

// Reads the one key directly instead of loading the whole configuration. FromNumber yields nothing
// for a number outside the enum, which then becomes Easy.
Difficulty StoredConfiguration::StoredDifficulty() {
  Engine::PreferenceStore* store = StorageManager::Store();
  std::optional<std::int64_t> stored =
      store == nullptr ? std::nullopt : store->GetInt(kDifficultyKey);
  if (!stored) return Difficulty::Easy;
  return Enums::FromNumber<Difficulty>(*stored).value_or(Difficulty::Easy);
}

void StoredConfiguration::StoreDifficulty(Difficulty difficulty) {
  if (Engine::PreferenceStore* store = StorageManager::Store()) {
    StoredConfiguration preferences(*store);
    RummyConfiguration::Load(preferences).SetDifficulty(difficulty, preferences);
  }
}

void StoredConfiguration::StoreGameType(GameType type) {
  if (Engine::PreferenceStore* store = StorageManager::Store()) {
    StoredConfiguration preferences(*store);
    RummyConfiguration::Load(preferences).SetType(type, preferences);
  }
}

}  // namespace Tallowen
