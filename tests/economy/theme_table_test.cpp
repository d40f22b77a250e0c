/*
 * Checks the theme table in its two steps: ParseThemeTable turns the text into rows and drops the
 * bad ones, and OfferedThemes then keeps the rows whose pictures are all there. The captured log
 * is counted along with the results, so a theme that vanished without a message fails the test
 * too.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "economy/theme_manager.h"
#include "platform/storage/log_capture.h"

namespace Tallowen {
namespace {

std::vector<std::string> Ids(const std::vector<ThemeConfiguration>& themes) {
  std::vector<std::string> ids;
  ids.reserve(themes.size());
  for (const auto& theme : themes) ids.push_back(theme.id);
  return ids;
}

// Each bad row costs its own theme only; the good rows keep their order.
TEST(ThemeTable, ABadRowIsLoggedAndLeftOutAndTheRestStays) {
  // Twelve rows, of which only the first and the last are good; each of the ten between them
  // breaks one rule and must log one line.
  constexpr std::string_view kTable = R"([
    {"id": "First", "basePath": "First", "category": "Games", "cost": 0},
    {"basePath": "NoId"},
    {"id": "", "basePath": "Empty"},
    {"id": 7, "basePath": "Number"},
    {"id": "NoFolder"},
    {"id": "Negative", "basePath": "Negative", "cost": -5},
    {"id": "TextCost", "basePath": "TextCost", "cost": "many"},
    {"id": "BadImages", "basePath": "BadImages", "images": ["background"]},
    {"id": "BadPrefabs", "basePath": "BadPrefabs", "prefabs": {"file": "Snow"}},
    "not a theme",
    {"id": "First", "basePath": "Again"},
    {"id": "Second", "basePath": "Second", "category": "Seasons", "cost": 3000}
  ])";
  Engine::LogCapture log;
  auto themes = ParseThemeTable(kTable);
  ASSERT_TRUE(themes);
  EXPECT_EQ(Ids(*themes), (std::vector<std::string>{"First", "Second"}));
  // Of two rows with the same identifier the earlier one wins, so the folder is First and not
  // Again.
  EXPECT_EQ(themes->front().basePath, "First");
  EXPECT_EQ(log.Count("of the theme table"), 10);
}

TEST(ThemeTable, TextThatIsNoListGivesNoTable) {
  Engine::LogCapture log;
  // The first two are not JSON and the last two are, but none of them is a list, and each logs
  // once.
  for (std::string_view text : {"", "{", R"({"id": "Alone"})", "42"}) {
    EXPECT_FALSE(ParseThemeTable(text)) << text;
  }
  EXPECT_EQ(log.Count("Reading the theme table"), 4);
}

TEST(ThemeTable, AThemeMissingAPictureIsNotOfferedAndNoneLeftGivesTheBuiltInOne) {
  // Each element's name serves as its own picture path, so leaving a name out of the set is all it
  // takes to make a theme incomplete.
  auto row = [](const std::string& id, const std::set<std::string>& elements) {
    ThemeConfiguration theme;
    theme.id = id;
    theme.basePath = id;
    for (const auto& element : elements) theme.images[element] = element;
    return theme;
  };
  const std::set<std::string> all(kThemeElements.begin(), kThemeElements.end());
  std::set<std::string> noLogo = all;
  noLogo.erase("logo");
  std::vector<ThemeConfiguration> themes{row("Whole", all), row("NoLogo", noLogo),
                                         row("Unbaked", all), row("Other", all)};
  // Unbaked names every picture but has no files, while NoLogo has its files but names no logo.
  // Either lack rules a theme out.
  auto packaged = [](const std::string& path) { return !path.starts_with("Themes/Unbaked/"); };
  Engine::LogCapture log;
  EXPECT_EQ(Ids(OfferedThemes(themes, packaged)), (std::vector<std::string>{"Whole", "Other"}));
  EXPECT_EQ(log.Count("NoLogo is not offered"), 1);
  EXPECT_EQ(log.Count("Unbaked is not offered"), 1);

  // With nothing packaged the built-in theme is returned all the same, without passing the picture
  // test itself, so the list is never empty here.
  auto none = OfferedThemes(themes, [](const std::string&) { return false; });
  ASSERT_EQ(none.size(), 1U);
  EXPECT_EQ(none.front().id, "Tallowen");
  for (std::string_view element : kThemeElements) {
    EXPECT_TRUE(none.front().GetImagePath(element)) << element;
  }
}

}  // namespace
}  // namespace Tallowen
