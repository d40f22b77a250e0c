/*
 * Holds the settings, the application state and the saved game in memory and writes each back to
 * the preference store as a whole. The constructor fills these copies; the static functions then
 * work on the shared manager and, without one, read as absent or do nothing. Setters write
 * settings and flags at once, whereas the application state is handed out as live maps whose
 * changes reach the store only through AppStateUpdated. The saved game stays in memory as typed
 * JSON, from which a new board is built for each request.
 */
#include "core/storage_manager.h"

#include "core/notification_manager.h"
#include "core/saved_game_codec.h"
#include "core/typed_json.h"
#include "platform/base/log.h"
#include "platform/storage/preference_store.h"

using Tallowen::Value;
using Tallowen::ValueMap;

StorageManager::StorageManager(Engine::PreferenceStore& store,
                               const Tallowen::BoardRecords::CardCounterRecords* counters)
    : store_(store), counters_(counters) {
  // When IsShared() is false, the maps stay empty, no saved game is read and nothing is posted.
  if (!IsShared()) return;
  appState_ = LoadMap(LOCAL_APP_STATE_KEY);
  LoadSavedGame();
  settings_ = LoadMap(kSettingsKey);
  // Posted last, so that all three pieces are loaded before an observer can ask for them.
  NotificationManager::PostNotification(this, INITIALIZED_NOTIFICATION);
}

ValueMap StorageManager::LoadMap(std::string_view key) const {
  std::optional<std::string> text = store_.GetString(key);
  // WriteSettings stores an empty map as empty text. It is answered here because parsing it would
  // fail and be logged as an error.
  if (!text || text->empty()) return {};
  return Tallowen::ObjectFromJson<ValueMap>(*text).value_or(ValueMap{});
}

void StorageManager::LoadSavedGame() {
  std::optional<std::string> stored = store_.GetString(kSavedGameKey);
  if (!stored || stored->empty()) return;
  std::optional<std::string> text = Tallowen::UnZip(*stored);
  if (!text) return;
  // The board is built only to prove that the text can be read and to take its configuration, so
  // it needs no services. A failure at any step leaves both members unset.
  std::optional<Tallowen::RummyBoard> board = Tallowen::BoardFromJson(*text, nullptr, counters_);
  if (!board) return;
  savedConfig_ = board->Config();
  savedGame_ = std::move(*text);
}

Engine::PreferenceStore* StorageManager::Store() {
  StorageManager* manager = Shared();
  return manager == nullptr ? nullptr : &manager->store_;
}

// Returns a copy, which later changes to the settings do not touch.
std::optional<Value> StorageManager::LocalValue(std::string_view name) {
  StorageManager* manager = Shared();
  if (manager == nullptr) return std::nullopt;
  auto found = manager->settings_.find(name);
  if (found == manager->settings_.end()) return std::nullopt;
  return found->second;
}

template <class T>
std::optional<T> StorageManager::LocalOfKind(std::string_view name, std::string_view kind) {
  std::optional<Value> value = LocalValue(name);
  if (!value) return std::nullopt;
  // The kind must match exactly, with no conversion: a whole number 1 does not read as the boolean
  // true.
  if (const T* held = std::get_if<T>(&value->Kind())) return *held;
  StorageManager* manager = Shared();
  // A value was found, so a manager exists here. emplace reports an insertion only the first time,
  // which limits the warning to one per name, whatever kind is asked for later.
  if (manager->reportedKinds_.emplace(name).second) {
    Engine::Log::Warning("StorageManager: the local value {} is not {}; its default is used", name,
                         kind);
  }
  return std::nullopt;
}

std::optional<std::string> StorageManager::LocalText(std::string_view name) {
  return LocalOfKind<std::string>(name, "a text");
}

std::optional<std::int64_t> StorageManager::LocalWholeNumber(std::string_view name) {
  return LocalOfKind<std::int64_t>(name, "a whole number");
}

std::optional<bool> StorageManager::LocalBoolean(std::string_view name) {
  return LocalOfKind<bool>(name, "a boolean");
}

void StorageManager::SetLocalValue(std::string_view name, std::optional<Value> value) {
  StorageManager* manager = Shared();
  if (manager == nullptr) return;
  if (value) {
    manager->settings_.insert_or_assign(std::string(name), std::move(*value));
  } else if (auto found = manager->settings_.find(name); found != manager->settings_.end()) {
    manager->settings_.erase(found);
  }
  // The whole map is written on each call, even when there was no entry to remove.
  manager->WriteSettings();
}

void StorageManager::WriteSettings() {
  store_.SetString(kSettingsKey,
                   settings_.empty() ? std::string() : Tallowen::ObjectToJson(settings_));
}

bool StorageManager::LocalFlag(std::string_view name) {
  ValueMap flags = LocalFlags();
  auto found = flags.find(name);
  if (found == flags.end()) return false;
  if (std::optional<bool> flag = found->second.Boolean()) return *flag;
  // A flag was found, so Shared() is not null. The "flags." prefix keeps this report apart from
  // that of a setting with the same name.
  if (Shared()->reportedKinds_.emplace(std::string(kFlagsKey) + "." + std::string(name)).second) {
    Engine::Log::Warning("StorageManager: the flag {} is not a boolean; it reads as false", name);
  }
  return false;
}

// Changes a copy of the flags map and stores it back whole. If the stored entry is not a map, the
// copy starts empty and this write replaces the entry.
void StorageManager::SetLocalFlag(std::string_view name, bool flag) {
  if (Shared() == nullptr) return;
  ValueMap flags = LocalFlags();
  flags.insert_or_assign(std::string(name), flag);
  SetLocalValue(kFlagsKey, std::move(flags));
}

ValueMap StorageManager::LocalFlags() {
  std::optional<ValueMap> flags = LocalOfKind<ValueMap>(kFlagsKey, "a map");
  return flags ? std::move(*flags) : ValueMap{};
}

// A sub-map created here exists only in memory until the next AppStateUpdated. The pointer leads
// into appState_, so it must not be used after the manager is gone.
ValueMap* StorageManager::SubMap(std::string_view name) {
  auto found = appState_.find(name);
  // A sub-map stored as another kind is replaced by an empty map.
  if (found == appState_.end() || found->second.Map() == nullptr) {
    found = appState_.insert_or_assign(std::string(name), ValueMap{}).first;
  }
  return found->second.Map();
}

ValueMap* StorageManager::UnlocksObject() {
  StorageManager* manager = Shared();
  return manager == nullptr ? nullptr : manager->SubMap("unlocks");
}

ValueMap* StorageManager::StatisticsObject() {
  StorageManager* manager = Shared();
  return manager == nullptr ? nullptr : manager->SubMap("statistics");
}

ValueMap* StorageManager::PlayfabObject() {
  StorageManager* manager = Shared();
  return manager == nullptr ? nullptr : manager->SubMap("playfab");
}

// Writes the whole application state, so pending changes in the other sub-maps are stored along
// with the caller's.
void StorageManager::AppStateUpdated() {
  StorageManager* manager = Shared();
  if (manager == nullptr) return;
  manager->store_.SetString(LOCAL_APP_STATE_KEY, Tallowen::ObjectToJson(manager->appState_));
}

void StorageManager::SaveGame(const Tallowen::RummyBoard& board) {
  StorageManager* manager = Shared();
  if (manager == nullptr) return;
  if (board.Stage() == Tallowen::GameStage::GameOver) {
    ClearSavedGame();
    return;
  }
  manager->savedGame_ = Tallowen::BoardToJson(&board, manager->counters_);
  manager->savedConfig_ = board.Config();
  if (manager->savedGame_) {
    // Only the stored copy is zipped; LoadSavedGame unzips it, and savedGame_ holds the plain
    // JSON.
    manager->store_.SetString(kSavedGameKey, Tallowen::Zip(*manager->savedGame_));
  }
}

void StorageManager::ClearSavedGame() {
  StorageManager* manager = Shared();
  if (manager == nullptr) return;
  manager->savedGame_.reset();
  manager->savedConfig_.reset();
  // Empty text stands for no saved game: LoadSavedGame stops at it before unzipping.
  manager->store_.SetString(kSavedGameKey, std::string());
}

std::optional<Tallowen::RummyBoard> StorageManager::SavedGame(
    std::shared_ptr<Tallowen::BoardServices> services) {
  StorageManager* manager = Shared();
  if (manager == nullptr || !manager->savedGame_) return std::nullopt;
  // Parsing again on each call gives every caller a board of its own, so play on one does not
  // alter the saved text.
  return Tallowen::BoardFromJson(*manager->savedGame_, std::move(services), manager->counters_);
}

// Answers from the kept configuration, without building a board.
std::optional<Tallowen::RummyConfiguration> StorageManager::SavedGameConfiguration() {
  StorageManager* manager = Shared();
  return manager == nullptr ? std::nullopt : manager->savedConfig_;
}
