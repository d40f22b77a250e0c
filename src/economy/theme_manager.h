#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/shared_instance.h"
#include "core/theme_category.h"
#include "economy/theme_decorations.h"
#include "platform/base/event.h"

namespace Engine {
class Image;
}

namespace Tallowen {

// A decoration object of a theme: its file under the theme's folder, the scenes it is shown in
// ("Universal", "Main" or "Game") and whether it stands behind the content ("Background").
struct ThemeDecorationConfiguration {
  std::string file;
  std::string type;
  std::string position;
};

// One table theme of "Themes/ThemeConfig", each field under its own name.
struct ThemeConfiguration {
  std::string id;
  std::string name;
  std::string basePath;
  std::string category;
  std::array<int, 3> color{255, 255, 255};
  std::array<float, 2> pivot{0.5F, 0.5F};
  std::array<float, 2> anchorMin{0, 0};
  std::array<float, 2> anchorMax{1, 1};
  std::map<std::string, std::string> images;
  std::vector<ThemeDecorationConfiguration> prefabs;
  int cost = 0;
  std::string currency;
  std::string playFabId;

  // "Themes/" + basePath + "/" + the element's file; nothing when the theme lacks the element.
  std::optional<std::string> GetImagePath(std::string_view element) const;
  std::string DecorationPath(const ThemeDecorationConfiguration& decoration) const;
  // Red, green, blue and an opaque alpha.
  std::array<int, 4> Color() const;
  ThemeCategory Category() const;
  bool PricedInCoins() const { return currency == "coins"; }
};

// The picture elements that every offered theme has.
inline constexpr std::array<std::string_view, 6> kThemeElements{
    "background", "blurredbackground", "cardBack", "icon", "logo", "button"};

// The themes' table in file order; nothing when the text is not a list. A row that is not a
// theme (no identifier or folder, a field of the wrong type, a cost below 0, an identifier taken
// by an earlier row) is logged and left out.
std::optional<std::vector<ThemeConfiguration>> ParseThemeTable(std::string_view text);
// The default theme as the game packages it, for a table that offers no theme at all.
ThemeConfiguration BuiltInTheme();
// The themes whose pictures of every element are packaged; each other one is logged. When none is
// left, the built-in theme.
std::vector<ThemeConfiguration> OfferedThemes(
    std::vector<ThemeConfiguration> themes,
    const std::function<bool(const std::string& path)>& pictureExists);

}  // namespace Tallowen

// The table themes and the one that the theme setting chooses. Owned by the application: the
// scenes' backdrops and decorations follow ThemeUpdated. The first theme of the table is the
// default one.
class ThemeManager : public Tallowen::SharedInstance<ThemeManager> {
 public:
  static constexpr std::string_view kResourcePath = "Themes/ThemeConfig";

  explicit ThemeManager(std::vector<Tallowen::ThemeConfiguration> themes);

  const std::vector<Tallowen::ThemeConfiguration>& Themes() const { return themes_; }
  static const Tallowen::ThemeConfiguration* GetConfigurationForTheme(std::string_view themeId);
  // The applied theme, or the default one.
  const Tallowen::ThemeConfiguration* CurrentTheme() const;

  // Applies the theme setting; raises ThemeUpdated when the applied theme changed.
  void UpdateCurrentTheme();
  static void ThemeSettingUpdated();
  // The current theme's picture for an element, as a resource path.
  static std::optional<std::string> GetSpriteForImage(std::string_view element);
  // Gives the image the current theme's picture for the element (none when the theme lacks it or
  // the picture is missing); "background" also takes the theme's pivot and anchors. Applies the
  // setting first when no theme is applied yet; does nothing without a manager.
  static void UpdateImage(Engine::Image* image, std::string_view element);

  // The builders of decoration objects that are not plain pictures.
  Tallowen::ThemeDecorations& Decorations() { return decorations_; }

  Engine::Event<>& ThemeUpdated() { return themeUpdated_; }

  // The theme that remote configuration features. The game itself shows no featured theme.
  static void SetFeaturedTheme(std::string themeId);
  static std::string FeaturedTheme();

 private:
  std::vector<Tallowen::ThemeConfiguration> themes_;
  std::string defaultThemeId_;
  std::optional<std::string> currentThemeId_;
  Engine::Event<> themeUpdated_;
  Tallowen::ThemeDecorations decorations_;
  std::string featuredTheme_;
};
