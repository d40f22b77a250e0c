// A guest's progress follows the account to another device, and games on both reach the server
// once each: a real accounts service, two data folders, and everything else by taps and typing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "account/pending_batches.h"
#include "account/player_manager.h"
#include "account/playfab_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "journeys/journey_fixture.h"
#include "menus/main_menu_script.h"
#include "platform/storage/temporary_folder.h"
#include "rules/enums.h"
#include "rules/game_enums.h"
#include "support/account_screens.h"
#include "support/flaky_backend.h"

namespace Journeys {
namespace {

using Tallowen::Difficulty;
using Tallowen::GameMode;
using Tallowen::PendingBatches;
using Tallowen::StatisticsAccessLayer;
using Tallowen::StatisticType;
using Tallowen::UnlockType;
using Tallowen::Value;
using Tallowen::ValueMap;

constexpr const char* kEmail = "ann@example.com";
constexpr const char* kPassword = "Tallow-Pass-9183";
constexpr UnlockType kUnlocks[] = {UnlockType::Expert,       UnlockType::ThreePlayers,
                                   UnlockType::Partnership,  UnlockType::Persian,
                                   UnlockType::DealerGambit, UnlockType::Speed};

// What a device shows of the player's progress, by the backend's names.
struct Progress {
  int level = 0;
  std::map<std::string, std::int64_t> statistics;
  std::int64_t coins = 0, chips = 0, jokers = 0;
  std::map<UnlockType, bool> unlocks;

  static Progress Shown() {
    Progress progress;
    progress.level = PlayerManager::GetCurrentLevel();
    progress.statistics["Experience"] = StatisticsAccessLayer::GetExperience();
    for (int mode = 0; mode < 6; ++mode) {
      for (int difficulty = 0; difficulty < 4; ++difficulty) {
        for (int type = 0; type <= static_cast<int>(StatisticType::HighScore); ++type) {
          auto m = static_cast<GameMode>(mode);
          auto d = static_cast<Difficulty>(difficulty);
          auto t = static_cast<StatisticType>(type);
          if (int value = StatisticsAccessLayer::GetStatistic(m, t, d); value != 0) {
            progress.statistics[StatisticsAccessLayer::BackendStatisticName(m, d, t)] = value;
          }
        }
      }
    }
    progress.coins = CurrencyManager::CurrentBalance();
    progress.chips = CurrencyManager::CurrentChipsBalance();
    progress.jokers = CurrencyManager::CurrentJokerBalance();
    for (UnlockType unlock : kUnlocks) {
      progress.unlocks[unlock] = CurrencyManager::IsPurchaseUnlocked(unlock);
    }
    return progress;
  }
};

bool KeepsTheHigher(const std::string& name) {
  return name.ends_with(".BestHand") || name.ends_with(".HighScore");
}

// The server and the two devices' folders outlive every start of the program.
struct TwoDevices {
  Engine::TemporaryFolder serverFolder;
  Engine::VirtualClock serverClock;
  Testing::FlakyBackend backend{serverFolder.Path() / "accounts.sqlite", serverClock, {{}, 5}};
  Engine::TemporaryFolder first;
  Engine::TemporaryFolder second;
};

class AccountJourneyTest : protected TwoDevices, public JourneyTest {
 protected:
  AccountJourneyTest() : JourneyTest(OnFirstDevice()) {}

  Testing::AppDriver::Options OnFirstDevice() {
    Testing::AppDriver::Options options = WholeProgram();
    options.dataFolder = first.Path();
    options.backend = [this] { return backend.MakeClient(); };
    return options;
  }

  // The program on this folder, at the main menu with the welcome passed.
  void StartOn(const std::filesystem::path& folder) {
    app_.Restart(folder);
    StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
    StartProgram();
    TapAndSettle("SkipButton");
  }
  bool OpenDialog() {
    return BackToCarousel() && TapAndSettle("PlayerInfo", 0.6) &&
           app_.Find("PlayerProfileAlert") != nullptr;
  }
  bool AccountPageShown() {
    return Testing::WaitFor(
        app_, [this] { return app_.Find("AccountPage") != nullptr; }, 30);
  }
  bool Register() {
    return OpenDialog() && TapAndSettle("EmailButton", 0.3) &&
           TapAndSettle("CreateAccountButton", 0.3) &&
           Testing::TypeInto(app_, "CreateNameField", "Ann") &&
           Testing::TypeInto(app_, "CreateEmailField", kEmail) &&
           Testing::TypeInto(app_, "CreatePasswordField", kPassword) &&
           Testing::TypeInto(app_, "CreatePasswordConfirmField", kPassword) &&
           TapAndSettle("RegisterButton", 0.1) && AccountPageShown() &&
           Testing::CloseAccountDialog(app_);
  }
  bool SignIn() {
    return OpenDialog() && TapAndSettle("EmailButton", 0.3) &&
           Testing::TypeInto(app_, "LoginEmailField", kEmail) &&
           Testing::TypeInto(app_, "LoginPasswordField", kPassword) &&
           TapAndSettle("LoginButton", 0.1) && AccountPageShown() &&
           Testing::CloseAccountDialog(app_);
  }
  // Waits until the device has nothing left to send.
  bool Settled() {
    return Testing::WaitFor(
        app_, [] { return PlayFabManager::IsLoggedIn() && NothingPending(); }, 30);
  }
  static bool NothingPending() {
    const ValueMap* cache = StorageManager::PlayfabObject();
    for (auto key : {PlayFabManager::kStatistics, PlayFabManager::kCurrencies,
                     PlayFabManager::kUnlocks, PlayFabManager::kReset}) {
      auto found = cache->find(key);
      if (found == cache->end()) continue;
      const Value& value = found->second;
      if ((value.WholeNumbers() && !value.WholeNumbers()->empty()) ||
          (value.Texts() && !value.Texts()->empty())) {
        return false;
      }
    }
    return !PendingBatches::Statistics() && !PendingBatches::Inventory();
  }
  bool PlayAGame(GameMode mode) {
    return StartGame(mode, Difficulty::Easy) && PlayUntil([this] { return AtGameOver(); }) &&
           PlayUntil([this] { return AtMainMenu(); });
  }

  nlohmann::json Server(const std::string& call) {
    auto login = backend.Call({"login/email",
                               nlohmann::json{{"email", kEmail}, {"password", kPassword}}.dump(),
                               "", "127.0.0.1"});
    std::string token = nlohmann::json::parse(login.body).at("sessionToken");
    return nlohmann::json::parse(backend.Call({call, "{}", token, "127.0.0.1"}).body);
  }
};

void ExpectSameProgress(const Progress& shown, const Progress& expected) {
  EXPECT_EQ(shown.level, expected.level);
  EXPECT_EQ(shown.statistics, expected.statistics);
  EXPECT_EQ(shown.coins, expected.coins);
  EXPECT_EQ(shown.chips, expected.chips);
  EXPECT_EQ(shown.jokers, expected.jokers);
  EXPECT_EQ(shown.unlocks, expected.unlocks);
}

TEST_F(AccountJourneyTest, AGuestRegistersSignsInElsewhereAndBothDevicesGamesAddUp) {
  // A guest is given coins and chips, buys a mode from its locked card and plays it.
  StartOn(first.Path());
  CurrencyManager::AddCurrency(3000, false);
  CurrencyManager::AddChips(700, false);
  ASSERT_TRUE(TapMenuCard("PersianLocked") && TapAndSettle("BuyNow") &&
              TapAndSettle("Continue", 1.5));
  ASSERT_TRUE(PlayAGame(GameMode::Persian));
  ASSERT_TRUE(Register());
  ASSERT_TRUE(Settled());
  const Progress registered = Progress::Shown();
  ASSERT_GT(registered.statistics.at("Experience"), 0);
  ASSERT_TRUE(registered.unlocks.at(UnlockType::Persian));

  // The second device, fresh, signs in and shows the same.
  StartOn(second.Path());
  ASSERT_FALSE(CurrencyManager::IsPurchaseUnlocked(UnlockType::Persian));
  ASSERT_TRUE(SignIn());
  ASSERT_TRUE(Settled());
  ExpectSameProgress(Progress::Shown(), registered);

  // Both play on, each hearing of the other's games only from the server.
  ASSERT_TRUE(PlayAGame(GameMode::Regular));
  ASSERT_TRUE(Settled());
  const Progress secondAfter = Progress::Shown();
  app_.Restart(first.Path());
  StartProgram();
  ASSERT_TRUE(Settled());
  const Progress firstBefore = Progress::Shown();
  ASSERT_TRUE(PlayAGame(GameMode::Persian));
  ASSERT_TRUE(Settled());
  const Progress firstAfter = Progress::Shown();

  std::map<std::string, std::int64_t> expected = registered.statistics;
  for (const Progress* device : {&secondAfter, &firstAfter}) {
    const Progress& before = device == &secondAfter ? registered : firstBefore;
    for (const auto& [name, value] : device->statistics) {
      std::int64_t& total = expected[name];
      if (KeepsTheHigher(name)) {
        total = std::max(total, value);
      } else {
        total += value - (before.statistics.contains(name) ? before.statistics.at(name) : 0);
      }
    }
  }
  nlohmann::json statistics = Server("statistics/get").at("statistics");
  for (const auto& [name, value] : expected) {
    EXPECT_EQ(statistics.value(name, std::int64_t{0}), value) << name;
  }
  // The first device ends with the sums too.
  EXPECT_EQ(firstAfter.statistics, expected);
  nlohmann::json inventory = Server("inventory/get");
  EXPECT_EQ(inventory["currencies"].value("CO", std::int64_t{0}),
            registered.coins + (secondAfter.coins - registered.coins) +
                (firstAfter.coins - firstBefore.coins));
  EXPECT_EQ(inventory["currencies"].value("CH", std::int64_t{0}),
            registered.chips + (secondAfter.chips - registered.chips) +
                (firstAfter.chips - firstBefore.chips));
  EXPECT_EQ(inventory["currencies"].value("CO", std::int64_t{0}), firstAfter.coins);
  EXPECT_EQ(inventory["currencies"].value("CH", std::int64_t{0}), firstAfter.chips);
  std::set<std::string> items = inventory["items"].get<std::set<std::string>>();
  for (UnlockType unlock : kUnlocks) {
    std::string item = std::string(Tallowen::Enums::Name(unlock)) + ".Id";
    EXPECT_EQ(items.contains(item), firstAfter.unlocks.at(unlock)) << item;
  }
  EXPECT_EQ(PlayerManager::GetCurrentLevel(), firstAfter.level);
}

}  // namespace
}  // namespace Journeys
