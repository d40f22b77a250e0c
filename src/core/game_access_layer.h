#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/shared_instance.h"
#include "rules/rummy_board.h"

namespace Tallowen {

// The current game type and mode, whether the next game scene resumes the saved game, the first
// session of the installation, the saved game itself and the last friendly online game. Owned by
// the application; the static operations reach it.
class GameAccessLayer : public SharedInstance<GameAccessLayer> {
 public:
  static constexpr std::string_view kGameTypeKey = "GameAccessLayer.GameType";
  static constexpr std::string_view kGameVariantKey = "GameAccessLayer.GameVariant";
  static constexpr std::string_view kFriendlyNameKey = "NetworkManager.FriendlyGame.Name";
  static constexpr std::string_view kFriendlyVariantKey = "NetworkManager.FriendlyGame.Variant";
  static constexpr std::string_view kFriendlyCreatedKey = "NetworkManager.FriendlyGame.Created";

  GameAccessLayer() = default;

  // Loads the state on the first call; the callback always runs before this returns.
  static void Initialize(const std::function<void()>& completion = {});
  static GameType GetCurrentGame();
  static void UpdateCurrentGame(GameType type);
  static GameMode GetCurrentGameMode();
  static void UpdateCurrentGameMode(GameMode mode);
  static bool GetLoadSavedGame();
  static void UpdateLoadSavedGame(bool load);
  static bool IsFirstSession();
  static void SetFirstSession(bool first);

  static void SaveGame(const RummyBoard& board);
  // One saved game serves every game type.
  static std::optional<RummyBoard> SavedGame(GameType type,
                                             std::shared_ptr<BoardServices> services);

  static bool HasFriendlyGame();
  static std::string GetFriendlyGameName();
  static int GetFriendlyGameVariant();
  static bool GetFriendlyGameCreated();
  static void RecordFriendlyGame(std::string_view name, GameMode mode, bool created);

 private:
  static GameAccessLayer* Loaded();
  void Load();

  bool loaded_ = false;
  GameType gameType_ = GameType::None;
  GameMode gameVariant_ = GameMode::Regular;
  bool loadSavedGame_ = true;
  bool isFirstSession_ = false;
};

}  // namespace Tallowen
