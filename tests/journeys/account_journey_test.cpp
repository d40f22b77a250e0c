// A guest's progress follows the account to another device, and games on both reach the server
// once each: `tallowen-server` on loopback, two data folders, and everything else by taps and
// typing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "account/pending_batches.h"
#include "account/player_manager.h"
#include "account/playfab_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "journeys/journey_fixture.h"
#include "journeys/server_process.h"
#include "menus/main_menu_script.h"
#include "platform/services/http_backend_client.h"
#include "platform/storage/temporary_folder.h"
#include "rules/enums.h"
#include "rules/game_enums.h"
#include "support/account_screens.h"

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

// Plays one account through two devices in turn and compares three views of it: what each device
// shows, what the server holds, and the sums worked out from each device's own gains. Each phase
// starts the program on a folder, acts by taps, waits in `Settled` and then takes a `Progress`
// snapshot. The order matters, because a snapshot taken before `Settled` could miss changes still
// on their way. The final sums rest on each device's snapshot from just before its own game, so
// neither game is counted twice.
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

  // Reads through the running program's managers, so it describes whichever folder the program was
  // last started on. Statistics of zero are left out, except Experience, so two snapshots compare
  // equal without listing every combination, and readers must take a missing name as 0.
  static Progress Shown() {
    Progress progress;
    progress.level = PlayerManager::GetCurrentLevel();
    progress.statistics["Experience"] = StatisticsAccessLayer::GetExperience();
    for (int mode = 0; mode < 6; ++mode) {
      for (int difficulty = 0; difficulty < 4; ++difficulty) {
        // The loop runs up to and including HighScore, so a type placed after it in the enum would
        // not be compared.
        for (int type = 0; type <= static_cast<int>(StatisticType::HighScore); ++type) {
          auto m = static_cast<GameMode>(mode);
          auto d = static_cast<Difficulty>(difficulty);
          auto t = static_cast<StatisticType>(type);
          // `GetStatistic` takes the type before the difficulty, while `BackendStatisticName`
          // takes the difficulty before the type.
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

// These statistics merge by taking the larger value; the rest add up. A best hand of 80 on one
// device and 60 on the other stays 80, while game counts of 2 and 1 become 3.
bool KeepsTheHigher(const std::string& name) {
  return name.find(".BestHand.") != std::string::npos ||
         name.find(".HighScore.") != std::string::npos;
}

// The server and the two devices' folders outlive every start of the program.
struct TwoDevices {
  Engine::TemporaryFolder serverFolder;
  // Declared after `serverFolder`, whose path it needs when it is built, and so destroyed before
  // that folder is.
  ServerProcess server{serverFolder.Path()};
  Engine::TemporaryFolder first;
  Engine::TemporaryFolder second;
};

// `TwoDevices` comes first among the bases, so the folders and the server exist before
// `JourneyTest` is built with their path and URL, and are destroyed only after it.
class AccountJourneyTest : protected TwoDevices, public JourneyTest {
 protected:
  AccountJourneyTest() : JourneyTest(OnFirstDevice()) {}

  Testing::AppDriver::Options OnFirstDevice() {
    Testing::AppDriver::Options options = WholeProgram();
    options.dataFolder = first.Path();
    options.serverUrl = server.Url();
    return options;
  }

  // The program on this folder, at the main menu with the welcome passed.
  void StartOn(const std::filesystem::path& folder) {
    // The flag is written after the restart, so that it lands in this folder's storage, and before
    // the program starts, so that the main menu finds it set.
    RestartOn(folder);
    StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
    StartProgram();
    TapAndSettle("SkipButton");
  }
  bool OpenDialog() {
    return BackToCarousel() && TapAndSettle("PlayerInfo", 0.6) &&
           app_.Find("PlayerProfileAlert") != nullptr;
  }
  bool AccountPageShown() {
    // The page follows the server's answer, which comes over HTTP in real time, so it is waited
    // for instead of being expected right after the tap.
    return Testing::WaitFor(
        app_, [this] { return app_.Find("AccountPage") != nullptr; }, 30);
  }
  bool Register() {
    // The chain stops at the first step that fails and returns false, so later taps never land on
    // the wrong screen. It ends with the dialog closed, leaving the menu free for the next step.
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
  // A new start of the program on `folder`, counting the sign-in's synchronisations.
  void RestartOn(const std::filesystem::path& folder) {
    app_.Restart(folder);
    // The count starts again and the new subscription replaces the old one before `StartProgram`
    // is called, so the coming sign-in is heard and nothing from the earlier start is counted.
    synchronizations_ = 0;
    synchronized_ =
        PlayFabManager::PlayFabManagerSynchronized()->Subscribe([this] { ++synchronizations_; });
  }
  // Waits until the device has read the account since it started and has nothing left to send.
  bool Settled() {
    return Testing::WaitFor(
        app_,
        [this] {
          // An empty queue alone proves little, as a fresh folder has nothing pending before it
          // has read the account. The count is not reset here, so a second call within the same
          // start waits only for the login and for the queue to empty.
          return synchronizations_ > 0 && PlayFabManager::IsLoggedIn() && NothingPending();
        },
        30);
  }
  static bool NothingPending() {
    const ValueMap* cache = StorageManager::PlayfabObject();
    for (auto key : {PlayFabManager::kStatistics, PlayFabManager::kCurrencies,
                     PlayFabManager::kUnlocks, PlayFabManager::kReset}) {
      // A key that is missing counts as empty, and so does one whose map or list has no entries.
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

  // What the server holds for the account, asked over HTTP as a device asks.
  struct Held {
    Engine::BackendStatistics statistics;
    Engine::BackendInventory inventory;
  };
  // Signs in with a client of its own, so the result does not depend on anything the device has
  // cached. It gives nothing if the client cannot be made, the login is refused, either request
  // fails or an answer is late.
  std::optional<Held> Server() {
    std::unique_ptr<Engine::HttpBackendClient> client =
        Engine::HttpBackendClient::Create(server.Url());
    if (!client) return std::nullopt;
    // Empty means no answer yet, which keeps a slow login apart from a refused one.
    std::optional<bool> signedIn;
    client->LoginEmail(kEmail, kPassword, [&](const auto& outcome) {
      signedIn = std::holds_alternative<Engine::BackendLogin>(outcome);
    });
    if (!Answered(*client, [&] { return signedIn.has_value(); }) || !*signedIn) return std::nullopt;
    // Starts filled, and either failed answer empties it. Both answers are counted whatever they
    // bring, so a failure ends the wait at once instead of running into the time limit.
    std::optional<Held> held{Held{}};
    int answers = 0;
    client->GetStatistics([&](const auto& outcome) {
      ++answers;
      if (const auto* values = std::get_if<Engine::BackendStatistics>(&outcome)) {
        held->statistics = *values;
      } else {
        held.reset();
      }
    });
    client->GetInventory([&](const auto& outcome) {
      ++answers;
      if (const auto* values = std::get_if<Engine::BackendInventory>(&outcome)) {
        // The statistics request may have failed first and emptied `held`, so it is checked before
        // it is written to.
        if (held) held->inventory = *values;
      } else {
        held.reset();
      }
    });
    if (!Answered(*client, [&] { return answers == 2; })) return std::nullopt;
    return held;
  }

  int synchronizations_ = 0;
  Engine::Subscription synchronized_;

  static bool Answered(Engine::HttpBackendClient& client, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      client.Poll();
    }
    // Asks once more, so an answer that arrives with the last poll still counts although the time
    // is up.
    return done();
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
  // The coins come first, as the locked mode is bought with them further down.
  CurrencyManager::AddCurrency(3000, false);
  CurrencyManager::AddChips(700, false);
  ASSERT_TRUE(TapMenuCard("PersianLocked") && TapAndSettle("BuyNow") &&
              TapAndSettle("Continue", 1.5));
  ASSERT_TRUE(PlayAGame(GameMode::Persian));
  ASSERT_TRUE(Register());
  ASSERT_TRUE(Settled());
  const Progress registered = Progress::Shown();
  // Without some experience earned, the comparisons on the second device could pass with nothing
  // carried over.
  ASSERT_GT(registered.statistics.at("Experience"), 0);
  ASSERT_TRUE(registered.unlocks.at(UnlockType::Persian));

  // The second device, fresh, signs in and shows the same.
  StartOn(second.Path());
  // Shows that the unlock seen after signing in came with the account and was not already in this
  // folder.
  ASSERT_FALSE(CurrencyManager::IsPurchaseUnlocked(UnlockType::Persian));
  ASSERT_TRUE(SignIn());
  ASSERT_TRUE(Settled());
  ExpectSameProgress(Progress::Shown(), registered);

  // Both play on, each hearing of the other's games only from the server.
  ASSERT_TRUE(PlayAGame(GameMode::Regular));
  ASSERT_TRUE(Settled());
  const Progress secondAfter = Progress::Shown();
  RestartOn(first.Path());
  StartProgram();
  ASSERT_TRUE(Settled());
  // Taken after settling, so it already includes the second device's game and only the coming game
  // counts as the first device's gain.
  const Progress firstBefore = Progress::Shown();
  ASSERT_TRUE(PlayAGame(GameMode::Persian));
  ASSERT_TRUE(Settled());
  const Progress firstAfter = Progress::Shown();

  std::map<std::string, std::int64_t> expected = registered.statistics;
  for (const Progress* device : {&secondAfter, &firstAfter}) {
    // Each device is measured from its own starting point. With Experience 40 at registration, 70
    // after the second device's game and 95 after the first's, the sum is 40 + 30 + 25 = 95.
    // Measuring the first from 40 as well would count the 30 twice and give 125.
    const Progress& before = device == &secondAfter ? registered : firstBefore;
    for (const auto& [name, value] : device->statistics) {
      std::int64_t& total = expected[name];
      if (KeepsTheHigher(name)) {
        total = std::max(total, value);
      } else {
        // A statistic that was zero before the game is missing from the earlier snapshot, so `at`
        // alone would throw.
        total += value - (before.statistics.contains(name) ? before.statistics.at(name) : 0);
      }
    }
  }
  const std::optional<Held> held = Server();
  ASSERT_TRUE(held);
  for (const auto& [name, value] : expected) {
    const auto found = held->statistics.find(name);
    EXPECT_EQ(found == held->statistics.end() ? 0 : found->second, value) << name;
  }
  // The first device ends with the sums too.
  EXPECT_EQ(firstAfter.statistics, expected);
  auto currency = [&held](const std::string& code) -> std::int64_t {
    const auto found = held->inventory.currencies.find(code);
    return found == held->inventory.currencies.end() ? 0 : found->second;
  };
  // The gains add up as for statistics: 1000 coins at registration, then 1000 to 1100 on one
  // device and 1100 to 1150 on the other, must leave 1150.
  EXPECT_EQ(currency("CO"), registered.coins + (secondAfter.coins - registered.coins) +
                                (firstAfter.coins - firstBefore.coins));
  EXPECT_EQ(currency("CH"), registered.chips + (secondAfter.chips - registered.chips) +
                                (firstAfter.chips - firstBefore.chips));
  EXPECT_EQ(currency("CO"), firstAfter.coins);
  EXPECT_EQ(currency("CH"), firstAfter.chips);
  const std::set<std::string> items(held->inventory.items.begin(), held->inventory.items.end());
  for (UnlockType unlock : kUnlocks) {
    std::string item = std::string(Tallowen::Enums::Name(unlock)) + ".Id";
    // Checked both ways: an unlock the device lacks must be missing from the server's items too.
    EXPECT_EQ(items.contains(item), firstAfter.unlocks.at(unlock)) << item;
  }
  EXPECT_EQ(PlayerManager::GetCurrentLevel(), firstAfter.level);
}

}  // namespace
}  // namespace Journeys
