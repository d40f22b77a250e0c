#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/board_records.h"
#include "core/shared_instance.h"
#include "core/value.h"

namespace Engine {
class PreferenceStore;
}

// The player's local data in the preference store: the settings map ("localSettings"), the
// application-state map ("localAppState") and the saved game ("localSavedGame"). Every write lands
// in the store at once and reaches the disk with the frame's commit, so a frame's changes are
// kept or lost together. A map or saved game that cannot be read is logged and replaced by an
// empty map or no saved game; the rest of the data stays.
class StorageManager : public Tallowen::SharedInstance<StorageManager> {
 public:
  static constexpr std::string_view kSettingsKey = "localSettings";
  static constexpr std::string_view LOCAL_APP_STATE_KEY = "localAppState";
  static constexpr std::string_view kSavedGameKey = "localSavedGame";
  static constexpr std::string_view INITIALIZED_NOTIFICATION =
      "StorageManagerInitializedNotification";
  static constexpr std::string_view kFlagsKey = "flags";

  // Loads the application state, the saved game and the settings, in that order, then posts
  // INITIALIZED_NOTIFICATION. `counters` reads and writes the card counter's record (none keeps
  // the saved game without it).
  explicit StorageManager(Engine::PreferenceStore& store,
                          const Tallowen::BoardRecords::CardCounterRecords* counters = nullptr);

  // The store itself, for the access layers that keep keys of their own; none without a manager.
  static Engine::PreferenceStore* Store();

  static std::optional<Tallowen::Value> LocalValue(std::string_view name);
  // The entry when it is of that kind. An entry of another kind (an altered or damaged store) is
  // logged, once per name, and reads as absent, so that its owner falls back to its default.
  static std::optional<std::string> LocalText(std::string_view name);
  static std::optional<std::int64_t> LocalWholeNumber(std::string_view name);
  static std::optional<bool> LocalBoolean(std::string_view name);
  // Nothing removes the entry.
  static void SetLocalValue(std::string_view name, std::optional<Tallowen::Value> value);
  static bool LocalFlag(std::string_view name);
  static void SetLocalFlag(std::string_view name, bool flag);
  // A copy of the flags map; empty when the entry is missing or not a map.
  static Tallowen::ValueMap LocalFlags();

  // The live sub-maps of the application state, created empty on first use. A caller changes one
  // in place and then calls the matching update. None without a manager.
  static Tallowen::ValueMap* UnlocksObject();
  static Tallowen::ValueMap* StatisticsObject();
  static Tallowen::ValueMap* PlayfabObject();
  static void AppStateUpdated();
  static void UnlocksUpdated() { AppStateUpdated(); }
  static void StatisticsUpdated() { AppStateUpdated(); }

  // Keeps the board as the saved game, or forgets the saved game when the board's game is over.
  static void SaveGame(const Tallowen::RummyBoard& board);
  static void ClearSavedGame();
  // A board of the saved game with `services` as its outward calls; none when there is none.
  static std::optional<Tallowen::RummyBoard> SavedGame(
      std::shared_ptr<Tallowen::BoardServices> services);
  static std::optional<Tallowen::RummyConfiguration> SavedGameConfiguration();

 private:
  Tallowen::ValueMap LoadMap(std::string_view key) const;
  void LoadSavedGame();
  void WriteSettings();
  Tallowen::ValueMap* SubMap(std::string_view name);
  template <class T>
  static std::optional<T> LocalOfKind(std::string_view name, std::string_view kind);

  Engine::PreferenceStore& store_;
  const Tallowen::BoardRecords::CardCounterRecords* counters_;
  Tallowen::ValueMap settings_;
  Tallowen::ValueMap appState_;
  // The saved game as typed JSON, and its configuration.
  std::optional<std::string> savedGame_;
  std::optional<Tallowen::RummyConfiguration> savedConfig_;
  std::set<std::string, std::less<>> reportedKinds_;
};
