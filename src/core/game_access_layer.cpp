/*
 * Keeps the current game type and mode in memory and writes each change of them through to the
 * preference store. Their getters and setters go through Loaded(), which reads the stored state
 * once, before its first use. The saved-game and first-session flags live in memory only and need
 * no load. The saved game passes straight to StorageManager, and the friendly game is read from
 * the store on each call, without the shared layer.
 */
#include "core/game_access_layer.h"

#include "core/storage_manager.h"
#include "platform/storage/preference_store.h"
#include "rules/enums.h"

namespace Tallowen {
namespace {

std::optional<std::int64_t> StoredInteger(std::string_view key) {
  Engine::PreferenceStore* store = StorageManager::Store();
  return store == nullptr ? std::nullopt : store->GetInt(key);
}

// A stored number that names no member is passed over.
template <class T>
std::optional<T> StoredMember(std::string_view key) {
  // A missing number and one that names no member look alike to the caller, who keeps the value it
  // had.
  std::optional<std::int64_t> value = StoredInteger(key);
  return value ? Enums::FromNumber<T>(*value) : std::nullopt;
}

}  // namespace

// Later sources override earlier ones, so the order matters. For the mode, a saved game wins over
// the stored number; for the type, the stored number wins over the saved game.
void GameAccessLayer::Load() {
  // Set before anything is read, so that a call to Loaded() made during the load would not start a
  // second one.
  loaded_ = true;
  if (auto mode = StoredMember<GameMode>(kGameVariantKey)) gameVariant_ = *mode;
  if (auto saved = StorageManager::SavedGameConfiguration()) {
    // A saved tutorial counts as a single game: with no stored type, the result is Single and not
    // Tutorial.
    gameType_ = saved->type == GameType::Tutorial ? GameType::Single : saved->type;
    gameVariant_ = saved->variant;
  } else {
    gameType_ = GameType::None;
  }
  if (auto type = StoredMember<GameType>(kGameTypeKey)) gameType_ = *type;
}

GameAccessLayer* GameAccessLayer::Loaded() {
  GameAccessLayer* layer = Shared();
  if (layer != nullptr && !layer->loaded_) layer->Load();
  return layer;
}

void GameAccessLayer::Initialize(const std::function<void()>& completion) {
  Loaded();
  if (completion) completion();
}

GameType GameAccessLayer::GetCurrentGame() {
  GameAccessLayer* layer = Loaded();
  return layer == nullptr ? GameType::None : layer->gameType_;
}

// The number written here takes precedence over the saved game's type at the next load.
void GameAccessLayer::UpdateCurrentGame(GameType type) {
  GameAccessLayer* layer = Loaded();
  if (layer == nullptr) return;
  layer->gameType_ = type;
  StorageManager::Store()->SetInt(kGameTypeKey, static_cast<std::int64_t>(type));
}

GameMode GameAccessLayer::GetCurrentGameMode() {
  GameAccessLayer* layer = Loaded();
  return layer == nullptr ? GameMode::Regular : layer->gameVariant_;
}

void GameAccessLayer::UpdateCurrentGameMode(GameMode mode) {
  GameAccessLayer* layer = Loaded();
  if (layer == nullptr) return;
  layer->gameVariant_ = mode;
  StorageManager::Store()->SetInt(kGameVariantKey, static_cast<std::int64_t>(mode));
}

// Without a layer the answer is true, the same as the field's initial value.
bool GameAccessLayer::GetLoadSavedGame() {
  GameAccessLayer* layer = Shared();
  return layer == nullptr || layer->loadSavedGame_;
}

void GameAccessLayer::UpdateLoadSavedGame(bool load) {
  if (GameAccessLayer* layer = Shared()) layer->loadSavedGame_ = load;
}

bool GameAccessLayer::IsFirstSession() {
  GameAccessLayer* layer = Shared();
  return layer != nullptr && layer->isFirstSession_;
}

void GameAccessLayer::SetFirstSession(bool first) {
  if (GameAccessLayer* layer = Shared()) layer->isFirstSession_ = first;
}

void GameAccessLayer::SaveGame(const RummyBoard& board) {
  StorageManager::SaveGame(board);
}

std::optional<RummyBoard> GameAccessLayer::SavedGame(GameType,
                                                     std::shared_ptr<BoardServices> services) {
  return StorageManager::SavedGame(std::move(services));
}

bool GameAccessLayer::HasFriendlyGame() {
  Engine::PreferenceStore* store = StorageManager::Store();
  return store != nullptr && store->HasKey(kFriendlyNameKey);
}

std::string GameAccessLayer::GetFriendlyGameName() {
  Engine::PreferenceStore* store = StorageManager::Store();
  return store == nullptr ? std::string() : store->GetString(kFriendlyNameKey).value_or("");
}

// The plain stored number, not checked against GameMode. A result of 0 can also mean that nothing
// is stored, which HasFriendlyGame tells apart.
int GameAccessLayer::GetFriendlyGameVariant() {
  return static_cast<int>(StoredInteger(kFriendlyVariantKey).value_or(0));
}

bool GameAccessLayer::GetFriendlyGameCreated() {
  Engine::PreferenceStore* store = StorageManager::Store();
  // A missing value compares unequal to the text, so it reads as false.
  return store != nullptr && store->GetString(kFriendlyCreatedKey) == "true";
}

// The flag is stored as the text that GetFriendlyGameCreated compares with, and the name's key is
// the one that HasFriendlyGame looks for.
void GameAccessLayer::RecordFriendlyGame(std::string_view name, GameMode mode, bool created) {
  Engine::PreferenceStore* store = StorageManager::Store();
  if (store == nullptr) return;
  store->SetString(kFriendlyNameKey, std::string(name));
  store->SetInt(kFriendlyVariantKey, static_cast<std::int64_t>(mode));
  store->SetString(kFriendlyCreatedKey, created ? "true" : "false");
}

}  // namespace Tallowen
