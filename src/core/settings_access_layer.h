#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/shared_instance.h"
#include "core/theme_category.h"
#include "rules/board_services.h"
#include "rules/game_enums.h"

namespace Tallowen {

// The player's settings in the preference store, each under its own key: sound, game speed,
// table theme, the tutorial game's values, the online bet level and the store's theme category.
// A read gives the default when the key is absent or holds another kind. Owned by the
// application; the static operations reach it.
class SettingsAccessLayer : public SharedInstance<SettingsAccessLayer> {
 public:
  static constexpr std::string_view SPEED_NOTIFICATION = "Settings.SpeedUpdated";
  static constexpr std::string_view kDefaultTheme = "Tallowen";

  // What the settings ask of the theme table, which lives above them.
  struct ThemeTable {
    std::function<bool(std::string_view themeId)> knows;
    std::function<void()> settingUpdated;
  };

  SettingsAccessLayer() = default;
  void ConnectThemes(ThemeTable themes) { themes_ = std::move(themes); }

  static bool GetPlaySounds();
  static void UpdateSounds(bool on);
  static GameSpeed GetSpeed();
  static void UpdateGameSpeed(GameSpeed speed);
  static std::string GetTheme();
  static void UpdateTheme(std::string_view themeId);
  static Difficulty GetFTUEDifficulty();
  static bool GetFTUEBetterHands();
  static int GetFTUEUserScore();
  static int GetFTUEOpponentScore();
  static int GetOnlineBetLevel();
  static void UpdateOnlineBetLevel(int level);
  static ThemeCategory GetThemeCategory();
  static void UpdateThemeCategory(ThemeCategory category);

 private:
  ThemeTable themes_;
};

}  // namespace Tallowen
