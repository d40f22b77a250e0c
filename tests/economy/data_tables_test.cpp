// Every packaged table, read from the build's resources folder: its own rules, the resources it
// names, and values that make a fair game.
#include "core/data_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "account/level_table.h"
#include "core/outgoing_links.h"
#include "core/sound_manager.h"
#include "economy/currency_manager.h"
#include "economy/in_app_purchase.h"
#include "economy/theme_manager.h"
#include "rules/enums.h"

namespace Tallowen {
namespace {

// Runs each packaged table through the game's own parser and compares the rows with the enums, the
// files in the resource folder and a short simulated run of play. Tests reach the tables through
// kTables, rooted at a folder fixed at build time. Read turns a path and a parser into a typed
// table, and ResourceExists looks for pictures and sounds in the same folder. The test of bad
// price rows is the exception: it feeds the parser text of its own.
const DataTables kTables{TALLOWEN_RESOURCE_DIR};

// A missing file and a failed parse are each recorded as a failure, yet the test goes on with a
// default T. For a list that means an empty one, so a caller that indexes rows has to assert the
// size first. T cannot be deduced from the arguments and must be named in the call.
template <class T, class Parse>
T Read(std::string_view path, Parse parse) {
  std::optional<std::string> text = kTables.Read(path);
  EXPECT_TRUE(text) << path;
  std::optional<T> table = text ? parse(*text) : std::nullopt;
  EXPECT_TRUE(table) << path;
  return table.value_or(T{});
}

// Resource paths carry no extension, so the caller gives it with its dot: "Themes/X/Particle" and
// ".png" look for Themes/X/Particle.png.
bool ResourceExists(const std::string& path, std::string_view extension) {
  return std::filesystem::exists(kTables.Folder() / (path + std::string(extension)));
}

TEST(DataTables, LevelsRiseInOrderAndLevelTwoFollowsTheTutorial) {
  auto rows = Read<std::vector<LevelTable::LevelDefinition>>("Data/Levels", LevelTable::Parse);
  // Stops here on an empty table, since rows[0] is read below.
  ASSERT_GE(rows.size(), 2U);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Levels count from 1 without gaps, so row 0 holds level 1 and row 4 holds level 5.
    EXPECT_EQ(rows[i].level, static_cast<int>(i) + 1);
    EXPECT_GT(rows[i].coins, 0);
    if (i > 0) {
      // Strictly greater: two levels with the same threshold would leave one of them unreachable.
      EXPECT_GT(rows[i].xpThreshold, rows[i - 1].xpThreshold);
    }
  }
  EXPECT_EQ(rows[0].xpThreshold, 0);
  LevelTable table(rows);
  // The tutorial game earns the experience of level 2.
  EXPECT_EQ(table.LevelForExperience(table.ExperienceForLevel(2)), 2);
}

TEST(DataTables, PricesNameEveryUnlockInOrder) {
  auto rows = Read<std::vector<CurrencyManager::PurchaseDefinition>>(
      "Data/Purchases", CurrencyManager::ParsePurchases);
  // Row i must carry the name of the unlock whose enum value is i. Other code in these tests finds
  // a price by using the enum value as an index, so a row inserted or moved here breaks that
  // lookup.
  ASSERT_EQ(rows.size(), 9U);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].type, Enums::Name(static_cast<UnlockType>(i)));
    EXPECT_GT(rows[i].cost, 0);
  }
}

// A row that cannot be read, or that asks less than nothing, keeps its place without a price.
TEST(DataTables, ABadPriceRowTakesOnlyItsOwnItem) {
  // The three bad rows fail in different ways: no cost, a negative cost, and a cost that is text.
  auto rows = CurrencyManager::ParsePurchases(
      R"([{"type":"Expert","cost":500},{"type":"ThreePlayers"},{"type":"Partnership","cost":-5},)"
      R"({"type":"Persian","cost":"x"},{"type":"Speed","cost":700}])");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 5U);
  EXPECT_EQ((*rows)[0].cost, 500);
  // Bad rows stay in the list so the later ones do not shift: Speed is still found at index 4.
  for (std::size_t bad : {1U, 2U, 3U}) EXPECT_EQ((*rows)[bad].cost, CurrencyManager::kNotOffered);
  EXPECT_EQ((*rows)[4].cost, 700);
}

// With the coins of the first run and of each level reached, a player who earns a typical 50
// experience a game (wins and losses at the lower difficulties) can buy a first mode after about
// ten games, without paying.
TEST(DataTables, AFirstModeIsWithinReachAfterAboutTenGames) {
  LevelTable levels(
      Read<std::vector<LevelTable::LevelDefinition>>("Data/Levels", LevelTable::Parse));
  auto prices = Read<std::vector<CurrencyManager::PurchaseDefinition>>(
      "Data/Purchases", CurrencyManager::ParsePurchases);
  int cheapest = std::numeric_limits<int>::max();
  // Walks the enum values from ThreePlayers to Speed and uses each as a row index, which relies on
  // the table being in enum order.
  for (int mode = static_cast<int>(UnlockType::ThreePlayers);
       mode <= static_cast<int>(UnlockType::Speed); ++mode) {
    cheapest = std::min(cheapest, prices[static_cast<std::size_t>(mode)].cost);
  }
  constexpr int kTypicalExperience = 50;
  // Starts from the state after the tutorial: level 2 reached, with the coins of levels 1 and 2 in
  // hand.
  int experience = levels.ExperienceForLevel(2);
  int coins = levels.CoinsForLevel(1) + levels.CoinsForLevel(2);
  int level = 2;
  int games = 0;
  // The limit of 100 games ends the loop if the coins never reach the cheapest price; the upper
  // bound below then fails.
  while (coins < cheapest && games < 100) {
    ++games;
    experience += kTypicalExperience;
    int now = levels.LevelForExperience(experience);
    // Coins come only with a rise in level, so a game that stays within a level adds experience
    // and nothing else.
    if (now > level) coins += levels.CoinsForLevel(now);
    level = now;
  }
  EXPECT_GE(games, 8);
  EXPECT_LE(games, 12);
}

TEST(DataTables, TheCatalogueHoldsEveryProductTheGameSells) {
  auto entries = Read<std::vector<InAppPurchase>>("Data/Store", ParseCatalogue);
  std::set<std::string> ids;
  for (const auto& entry : entries) {
    // insert reports false in second when the id was already there, which catches a product listed
    // twice.
    EXPECT_TRUE(ids.insert(entry.id).second) << "twice: " << entry.id;
    EXPECT_FALSE(entry.name.empty());
    EXPECT_TRUE(entry.IsConsumable());
    // The cost is stored as text. std::stod throws if it does not begin with a number, and that
    // fails the test as well.
    EXPECT_GT(std::stod(entry.defaultCost), 0);
    for (const char* store : {"aapl", "goog", "amzn", "sams"}) {
      EXPECT_TRUE(entry.IdentifierForStore(store)) << entry.id << " " << store;
    }
    EXPECT_FALSE(entry.rewards.empty());
    for (const auto& reward : entry.rewards) {
      static const std::set<std::string> kTypes{"coins", "chips", "jokers", "special", "mode"};
      EXPECT_TRUE(kTypes.contains(reward.type)) << reward.type;
      // Only these three types are counted in amounts; "special" and "mode" may carry 0.
      if (reward.type == "coins" || reward.type == "chips" || reward.type == "jokers") {
        EXPECT_GT(reward.amount, 0);
      }
      UnlockType unlock{};
      // A mode reward may leave its id empty. Only an id that is given has to name an unlock.
      if (reward.type == "mode" && !reward.id.empty()) {
        EXPECT_TRUE(Enums::TryParse(reward.id, UnlockType::None, unlock)) << reward.id;
      }
      if (reward.type == "special" || reward.type == "mode") {
        EXPECT_TRUE(entry.IsSpecialOffer());
      }
    }
  }
  // These ids must be present, but the table may hold others too.
  for (const char* id : {"iap.coins.tiny", "iap.coins.small", "iap.coins.medium", "iap.coins.large",
                         "iap.coins.jumbo", "iap.chips.tiny", "iap.chips.small", "iap.chips.medium",
                         "iap.special.initial", "iap.special.small", "iap.special.large"}) {
    EXPECT_TRUE(ids.contains(id)) << id;
  }
}

TEST(DataTables, ThemesNameTheirPicturesAndTheDefaultComesFirst) {
  auto themes = Read<std::vector<ThemeConfiguration>>("Themes/ThemeConfig", ParseThemeTable);
  // front() on an empty list is undefined, so the test must stop here.
  ASSERT_FALSE(themes.empty());
  EXPECT_EQ(themes.front().id, "Tallowen");
  std::set<std::string> ids;
  for (const auto& theme : themes) {
    EXPECT_TRUE(ids.insert(theme.id).second);
    EXPECT_NE(theme.Category(), ThemeCategory::None) << theme.id;
    EXPECT_FALSE(theme.playFabId.empty());
    EXPECT_GE(theme.cost, 0);
    for (const char* element :
         {"background", "blurredbackground", "cardBack", "icon", "logo", "button"}) {
      auto path = theme.GetImagePath(element);
      // An assertion, because the path is dereferenced on the next line.
      ASSERT_TRUE(path) << theme.id << " " << element;
      EXPECT_TRUE(ResourceExists(*path, ".png")) << *path;
    }
    // A decoration is a kind of object made from a picture of the folder, or a picture itself.
    for (const auto& decoration : theme.prefabs) {
      std::string picture = theme.DecorationPath(decoration);
      // These three names stand for kinds of moving object, not files. They are drawn with the
      // theme's Particle picture, so that is the file looked for.
      if (decoration.file == "Falling" || decoration.file == "Rising" ||
          decoration.file == "Twinkling") {
        picture = "Themes/" + theme.basePath + "/Particle";
      }
      EXPECT_TRUE(ResourceExists(picture, ".png")) << picture;
    }
  }
}

TEST(DataTables, TheServicesAreSettingsWithExampleAddresses) {
  auto links = Read<LinkSettings>("Data/Services", LinkSettings::Parse);
  EXPECT_TRUE(links.webHost.starts_with("https://example.com/"));
  EXPECT_TRUE(links.webHost.ends_with("/"));
  // Read again as plain JSON to reach the key by its name; at() throws if it is absent. Only the
  // key's length and characters are checked.
  auto json = nlohmann::json::parse(*kTables.Read("Data/Services"));
  std::string key = json.at("attributionDeveloperKey");
  EXPECT_EQ(key.size(), 21U);
  EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) { return std::isalnum(c) != 0; }));
}

TEST(DataTables, EverySoundIsPackaged) {
  // Counts through the enum from 0, so SlotSpin has to stay the last sound: one declared after it
  // would not be checked until this bound moves.
  for (int sound = 0; sound <= static_cast<int>(Sounds::SlotSpin); ++sound) {
    std::string path(SoundResourcePath(static_cast<Sounds>(sound)));
    EXPECT_TRUE(ResourceExists(path, ".wav")) << path;
  }
}

}  // namespace
}  // namespace Tallowen
