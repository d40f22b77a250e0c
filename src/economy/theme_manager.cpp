/*
 * Reads the theme table, keeps the themes that can be shown, and applies the one that the theme
 * setting names. ParseThemeTable and OfferedThemes work on plain lists; ThemeManager holds such a
 * list, the applied identifier and the decoration builders. UpdateCurrentTheme turns the setting
 * into the applied identifier and raises ThemeUpdated, on which listeners ask for their pictures
 * through UpdateImage. The static methods go through the shared manager and, when there is none,
 * do nothing or give null, nothing or an empty string.
 */
#include "economy/theme_manager.h"

#include <nlohmann/json.hpp>

#include "core/settings_access_layer.h"
#include "economy/theme_effects.h"
#include "platform/base/log.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/runtime.h"
#include "rules/enums.h"

namespace Tallowen {
namespace {

// A missing, non-list or too short value gives the fallback, and extra entries are ignored: for
// three channels, [10, 20] keeps the fallback and [10, 20, 30, 40] gives 10, 20, 30. An entry of
// the wrong type throws, which costs the row.
template <std::size_t N, class T>
std::array<T, N> ArrayOf(const nlohmann::json& item, const char* key, std::array<T, N> fallback) {
  auto found = item.find(key);
  if (found == item.end() || !found->is_array() || found->size() < N) return fallback;
  std::array<T, N> values{};
  for (std::size_t i = 0; i < N; ++i) values[i] = (*found)[i].get<T>();
  return values;
}

}  // namespace

std::optional<std::string> ThemeConfiguration::GetImagePath(std::string_view element) const {
  auto found = images.find(std::string(element));
  if (found == images.end()) return std::nullopt;
  return "Themes/" + basePath + "/" + found->second;
}

std::string ThemeConfiguration::DecorationPath(
    const ThemeDecorationConfiguration& decoration) const {
  return "Themes/" + basePath + "/" + decoration.file;
}

std::array<int, 4> ThemeConfiguration::Color() const {
  // The remainder of a negative value is negative in C++, hence the second step: -1 gives 255, and
  // 300 gives 44.
  auto channel = [](int value) { return ((value % 256) + 256) % 256; };
  return {channel(color[0]), channel(color[1]), channel(color[2]), 255};
}

ThemeCategory ThemeConfiguration::Category() const {
  ThemeCategory value = ThemeCategory::None;
  Enums::TryParse(category, ThemeCategory::None, value);
  return value;
}

namespace {

// Fields read with at() are required and throw when absent; those read with value() fall back when
// absent but still throw on a wrong type. ParseThemeTable catches both per row.
ThemeConfiguration ParseTheme(const nlohmann::json& item) {
  ThemeConfiguration theme;
  theme.id = item.at("id").get<std::string>();
  if (theme.id.empty()) throw std::runtime_error("the theme has no identifier");
  theme.name = item.value("name", "");
  theme.basePath = item.at("basePath").get<std::string>();
  theme.category = item.value("category", "");
  theme.color = ArrayOf<3, int>(item, "color", theme.color);
  theme.pivot = ArrayOf<2, float>(item, "pivot", theme.pivot);
  theme.anchorMin = ArrayOf<2, float>(item, "anchorMin", theme.anchorMin);
  theme.anchorMax = ArrayOf<2, float>(item, "anchorMax", theme.anchorMax);
  theme.images = item.value("images", std::map<std::string, std::string>{});
  // ThemeScene shows an entry without a position in front of the content, and one without a type
  // in no scene.
  for (const auto& prefab : item.value("prefabs", nlohmann::json::array())) {
    theme.prefabs.push_back(
        {prefab.value("file", ""), prefab.value("type", ""), prefab.value("position", "")});
  }
  theme.cost = item.value("cost", 0);
  if (theme.cost < 0) throw std::runtime_error("the theme's cost is below 0");
  theme.currency = item.value("currency", "");
  theme.playFabId = item.value("playFabId", "");
  return theme;
}

}  // namespace

// An empty list is a valid table and gives an empty vector, not nullopt.
std::optional<std::vector<ThemeConfiguration>> ParseThemeTable(std::string_view text) {
  nlohmann::json table;
  try {
    table = nlohmann::json::parse(text);
    if (!table.is_array()) throw std::runtime_error("the theme table is not a list");
  } catch (const std::exception& failure) {
    Engine::Log::Exception("Reading the theme table", failure);
    return std::nullopt;
  }
  // A bad row costs that theme alone; the others are still offered.
  std::vector<ThemeConfiguration> themes;
  for (std::size_t row = 0; row < table.size(); ++row) {
    try {
      ThemeConfiguration theme = ParseTheme(table[row]);
      // Compares with accepted themes only, so a rejected row does not use up its identifier.
      for (const auto& earlier : themes) {
        if (earlier.id == theme.id) throw std::runtime_error("the identifier is taken already");
      }
      themes.push_back(std::move(theme));
    } catch (const std::exception& failure) {
      Engine::Log::Exception("Reading theme " + std::to_string(row) + " of the theme table",
                             failure);
    }
  }
  return themes;
}

std::vector<ThemeConfiguration> OfferedThemes(
    std::vector<ThemeConfiguration> themes,
    const std::function<bool(const std::string& path)>& pictureExists) {
  std::vector<ThemeConfiguration> offered;
  for (auto& theme : themes) {
    std::string missing;
    for (std::string_view element : kThemeElements) {
      auto path = theme.GetImagePath(element);
      // Checking goes on after a miss, so the log names the last missing element, not the first.
      if (!path || !pictureExists(*path)) missing = std::string(element);
    }
    if (missing.empty()) {
      offered.push_back(std::move(theme));
    } else {
      Engine::Log::Error("Theme: {} is not offered, its picture is missing: {}", theme.id, missing);
    }
  }
  if (offered.empty()) {
    Engine::Log::Error("No theme of the theme table is offered; the game keeps its own felt");
    offered.push_back(BuiltInTheme());
  }
  return offered;
}

ThemeConfiguration BuiltInTheme() {
  ThemeConfiguration theme;
  theme.id = "Tallowen";
  theme.name = "Tallowen";
  theme.basePath = "Default";
  theme.category = "Games";
  theme.images = {{"background", "Backdrops/Background"},
                  {"blurredbackground", "Backdrops/BlurredBackground"},
                  {"cardBack", "CardBack"},
                  {"icon", "Icon"},
                  {"logo", "Logo"},
                  {"button", "Button"}};
  theme.currency = "coins";
  theme.playFabId = "theme.tallowen";
  return theme;
}

}  // namespace Tallowen

ThemeManager::ThemeManager(std::vector<Tallowen::ThemeConfiguration> themes)
    : themes_(std::move(themes)) {
  // The identifier is copied from themes_, since the parameter has been moved from. With an empty
  // list it stays empty and CurrentTheme gives null.
  if (!themes_.empty()) defaultThemeId_ = themes_.front().id;
  Tallowen::RegisterThemeEffects(decorations_);
}

const Tallowen::ThemeConfiguration* ThemeManager::GetConfigurationForTheme(
    std::string_view themeId) {
  ThemeManager* manager = Shared();
  if (manager == nullptr) return nullptr;
  for (const auto& theme : manager->themes_) {
    // Points into themes_, so it must not outlive the manager.
    if (theme.id == themeId) return &theme;
  }
  return nullptr;
}

const Tallowen::ThemeConfiguration* ThemeManager::CurrentTheme() const {
  for (const auto& theme : themes_) {
    if (currentThemeId_ && theme.id == *currentThemeId_) return &theme;
  }
  for (const auto& theme : themes_) {
    if (theme.id == defaultThemeId_) return &theme;
  }
  return nullptr;
}

void ThemeManager::UpdateCurrentTheme() {
  std::string id = Tallowen::SettingsAccessLayer::GetTheme();
  bool known = GetConfigurationForTheme(id) != nullptr;
  // A first application gets past this line, since an optional without a value equals no string.
  if (currentThemeId_ == id && known) return;
  // Set before the event is raised, because the listeners read the current theme while it runs.
  currentThemeId_ = known ? id : defaultThemeId_;
  themeUpdated_.Raise();
}

void ThemeManager::ThemeSettingUpdated() {
  if (ThemeManager* manager = Shared()) manager->UpdateCurrentTheme();
}

std::optional<std::string> ThemeManager::GetSpriteForImage(std::string_view element) {
  ThemeManager* manager = Shared();
  if (manager == nullptr || manager->CurrentTheme() == nullptr) return std::nullopt;
  return manager->CurrentTheme()->GetImagePath(element);
}

void ThemeManager::UpdateImage(Engine::Image* image, std::string_view element) {
  ThemeManager* manager = Shared();
  if (manager == nullptr) return;
  // This raises ThemeUpdated, so listeners may update their images before this call goes on; a
  // nested call finds the identifier set and does not apply again.
  if (!manager->currentThemeId_) manager->UpdateCurrentTheme();
  const Tallowen::ThemeConfiguration* theme = manager->CurrentTheme();
  std::string id = manager->currentThemeId_.value_or("");
  if (image == nullptr) {
    Engine::Log::Warning("Theme: {}, Image is null: {}", id, element);
    return;
  }
  auto path = GetSpriteForImage(element);
  Engine::Runtime& runtime = image->GetRuntime();
  if (path && !runtime.LoadImage(*path, runtime.DisplayScale())) {
    path.reset();
  }
  if (!path) Engine::Log::Warning("Theme: {}, Sprite not found: {}", id, element);
  // An empty sprite replaces the old one, so no picture of the previous theme stays behind.
  image->SetSprite(path ? Engine::Sprite(*path) : Engine::Sprite());
  if (element == "background" && theme != nullptr) {
    Engine::Node& node = image->GetNode();
    node.SetPivot({theme->pivot[0], theme->pivot[1]});
    node.SetAnchors({theme->anchorMin[0], theme->anchorMin[1]},
                    {theme->anchorMax[0], theme->anchorMax[1]});
    // Clears any offset the node had, so that it sits right at the theme's anchors.
    node.SetAnchoredPosition({0, 0});
  }
}

void ThemeManager::SetFeaturedTheme(std::string themeId) {
  // The identifier is not checked against the table, and is dropped when there is no manager.
  if (ThemeManager* manager = Shared()) manager->featuredTheme_ = std::move(themeId);
}

std::string ThemeManager::FeaturedTheme() {
  ThemeManager* manager = Shared();
  return manager != nullptr ? manager->featuredTheme_ : std::string();
}
