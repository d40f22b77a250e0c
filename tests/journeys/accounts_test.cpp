// Accounts against a real accounts service: a game that loses calls and restarts, and the
// secrets that must never reach a file or the log.
#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>

#include "account/pending_batches.h"
#include "account/player_manager.h"
#include "account/playfab_manager.h"
#include "analytics/analytics_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/temporary_folder.h"
#include "rules/enums.h"
#include "support/app_driver.h"
#include "support/flaky_backend.h"

namespace {

using namespace Tallowen;

// Drives the game frame by frame against an accounts backend in the same process, or against the
// game's own accounts when none is given. The lost-call test keeps a ledger beside the game:
// `PlayerDoes` makes a change and books it, losses and restarts disturb its delivery, and at the
// end the server, the device and the ledger must agree. The other tests restart the game or the
// server to see what survives: the sign-in, the remote settings and the progress, but no password
// in readable form. Checks against the server come only after enough frames have run for the calls
// to finish.
constexpr const char* kEmail = "ann@example.com";
constexpr const char* kPassword = "Tallow-Pass-9183";

// What the player earned, spent and recorded, as the game's own operations report it.
struct Ledger {
  std::int64_t coins = 0;
  std::int64_t chips = 0;
  std::int64_t jokers = 0;
  std::map<std::string, std::int64_t> statistics;  // by backend name

  void Count(const std::string& name, std::int64_t amount = 1) { statistics[name] += amount; }
  // A value of zero makes no entry, and a lower value leaves the old one: 120, then 90, then 0
  // keeps 120.
  void Highest(const std::string& name, std::int64_t value) {
    if (value > 0) statistics[name] = std::max(statistics[name], value);
  }
};

class AccountsTest : public testing::Test {
 protected:
  AccountsTest()
      : backend_(serverFolder_.Path() / "accounts.sqlite", serverClock_, {{}, 11}),
        app_(Options()) {}

  Testing::AppDriver::Options Options() {
    Testing::AppDriver::Options options;
    options.application = true;
    // The game makes its clients through this function, which refers to the fixture's `backend_`,
    // so the backend must outlive the app.
    options.backend = [this] { return backend_.MakeClient(); };
    return options;
  }

  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) app_.Frame();
  }
  // The game starts again on its data, and the profile signs in as the first scene has it do.
  void RestartGame() {
    app_.Restart();
    PlayerManager::Initialize();
    Frames(2);
  }
  void BecomeGuest() {
    PlayerManager::Initialize();
    PlayerManager::CreateGuestProfile();
    CurrencyManager::SetCurrencyUnlocked(true);
    CurrencyManager::SetChipsCurrencyUnlocked(true);
    // The ledger starts from what the setters return, not from the numbers asked for, so it
    // follows the game's own account of the balance.
    ledger_.coins = CurrencyManager::SetCurrency(100);
    ledger_.chips = CurrencyManager::SetChips(200);
  }
  // Asks the backend directly with a fresh login, without going through the game's client. The
  // account must be registered already: a refused login has no session token, and `at` then throws
  // and fails the test.
  nlohmann::json Server(const std::string& call) {
    auto login = backend_.Call({"login/email",
                                nlohmann::json{{"email", kEmail}, {"password", kPassword}}.dump(),
                                "", "127.0.0.1"});
    std::string token = nlohmann::json::parse(login.body).at("sessionToken");
    return nlohmann::json::parse(backend_.Call({call, "{}", token, "127.0.0.1"}).body);
  }
  // True only when the four cache entries are missing or empty and neither batch exists. Both
  // places count, since a change may sit in either of them.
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

  // Lists the whole cache, not just the four entries that `NothingPending` reads, so a failed wait
  // shows what was left.
  static std::string Describe() {
    std::string text;
    for (const auto& [key, value] : *StorageManager::PlayfabObject()) {
      text += key + ": ";
      if (value.Text()) text += *value.Text();
      if (value.WholeNumbers()) {
        for (const auto& [name, number] : *value.WholeNumbers()) {
          text += name + "=" + std::to_string(number) + " ";
        }
      }
      if (value.Texts()) {
        for (const auto& item : *value.Texts()) text += item + " ";
      }
      text += "\n";
    }
    return text;
  }

  // One thing a player does that the backend hears of, with what it changed.
  void PlayerDoes(std::mt19937_64& random) {
    // Gives 0 to count - 1. The remainder is used instead of a standard distribution, whose
    // results may differ between libraries, so a seed plays the same game everywhere.
    auto pick = [&](int count) {
      return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    bool now = pick(2) == 0;
    // Balances are read before the action, and the ledger later books the difference. A spend that
    // leaves the balance as it was therefore books 0, with no need to know here whether it was
    // accepted.
    std::int64_t coins = CurrencyManager::CurrentBalance();
    std::int64_t chips = CurrencyManager::CurrentChipsBalance();
    std::int64_t jokers = CurrencyManager::CurrentJokerBalance();
    auto mode = static_cast<GameMode>(pick(6));
    auto difficulty = static_cast<Difficulty>(pick(4));
    // Everything up to here is drawn whichever action follows. Adding, removing or moving a draw
    // changes the whole course of every seed.
    int score = pick(300);
    bool won = pick(2) == 0;
    switch (pick(9)) {
      case 0:
        CurrencyManager::AddCurrency(1 + pick(200), now);
        break;
      case 1:
        CurrencyManager::SpendCurrency(1 + pick(300), now);
        break;
      case 2:
        CurrencyManager::AddChips(1 + pick(500), now);
        break;
      case 3:
        CurrencyManager::SpendChips(1 + pick(400), now);
        break;
      case 4:
        CurrencyManager::AddJokers(1 + pick(3), now);
        break;
      case 5:
        CurrencyManager::SpendJokers(1);
        break;
      case 6:
        StatisticsAccessLayer::RecordGameStatistics(mode, difficulty, won, score);
        ledger_.Count(
            PlayFabManager::CreateStatisticName(mode, difficulty, StatisticType::GameCount));
        // A game adds one to the count and one to either victories or losses, while its score can
        // raise the high score even when it was lost.
        ledger_.Count(PlayFabManager::CreateStatisticName(
            mode, difficulty, won ? StatisticType::Victory : StatisticType::Loss));
        ledger_.Highest(
            PlayFabManager::CreateStatisticName(mode, difficulty, StatisticType::HighScore), score);
        break;
      case 7:
        StatisticsAccessLayer::RecordHandStatistics(mode, difficulty, won, score);
        ledger_.Count(
            PlayFabManager::CreateStatisticName(mode, difficulty, StatisticType::HandsCount));
        // Only won hands have a counter of their own; a lost one shows in the hands count alone.
        if (won) {
          ledger_.Count(
              PlayFabManager::CreateStatisticName(mode, difficulty, StatisticType::HandsWon));
        }
        ledger_.Highest(
            PlayFabManager::CreateStatisticName(mode, difficulty, StatisticType::BestHand), score);
        break;
      case 8: {
        int experience = 1 + pick(60);
        // A level reached pays its coins, which the balance below takes in.
        StatisticsAccessLayer::RecordExperience(experience);
        ledger_.Count("Experience", experience);
        break;
      }
    }
    // The differences also take in coins that came as a side effect, such as the pay for a new
    // level.
    ledger_.coins += CurrencyManager::CurrentBalance() - coins;
    ledger_.chips += CurrencyManager::CurrentChipsBalance() - chips;
    ledger_.jokers += CurrencyManager::CurrentJokerBalance() - jokers;
  }

  // Members are built in this order: the backend needs the folder and the clock, and the app needs
  // the backend. They are destroyed in reverse, so the app goes first.
  Engine::TemporaryFolder serverFolder_;
  Engine::VirtualClock serverClock_;
  Testing::FlakyBackend backend_;
  Testing::AppDriver app_;
  Ledger ledger_;
};

class LostCallsTest : public AccountsTest, public testing::WithParamInterface<std::uint64_t> {};

TEST_P(LostCallsTest, LostCallsAndRestartsLeaveTheServerWithExactlyWhatWasEarnedAndSpent) {
  std::mt19937_64 random(GetParam());
  BecomeGuest();
  // These actions come before the account exists, so registering must carry the guest's progress
  // to the server as well.
  for (int step = 0; step < 15; ++step) PlayerDoes(random);
  PlayerManager::RegisterEmailAccount("Ann", kEmail, kPassword);
  Frames(20);
  ASSERT_TRUE(PlayFabManager::IsLoggedIn());

  // Requests and answers are lost separately because they fail differently. A lost request never
  // changed the server and must be sent again; a lost answer hides a change already made, so a
  // repeat must not count twice. If 50 coins are earned and the answer is lost, the server must
  // end with 50 more, not 100.
  backend_.SetLosses(0.2, 0.2);
  for (int step = 0; step < 400; ++step) {
    // Of 100 rolls, 0 to 59 act, 60 to 84 only let frames pass, 85 to 93 restart the game and 94
    // to 99 restart the server.
    int roll = static_cast<int>(random() % 100);
    if (roll < 60) {
      PlayerDoes(random);
      // Often no frame follows, so several changes pile up before the game can send them.
      Frames(static_cast<int>(random() % 3));
    } else if (roll < 85) {
      Frames(1 + static_cast<int>(random() % 6));
    } else if (roll < 94) {
      RestartGame();
    } else {
      backend_.Restart();
    }
  }
  // Makes sure the run really met both kinds of loss; without them the checks below would prove
  // much less.
  ASSERT_GT(backend_.LostRequests(), 20);
  ASSERT_GT(backend_.LostAnswers(), 20);

  // The network comes back: the next start settles everything that is still on its way.
  backend_.SetLosses(0, 0);
  RestartGame();
  // Each round gives the calls 30 frames and then publishes what is still waiting. Ten rounds
  // bound the loop, so a change that is never delivered fails the test instead of hanging it.
  for (int round = 0; round < 10 && !NothingPending(); ++round) {
    Frames(30);
    PlayFabManager::PublishPendingEvents();
  }
  Frames(30);
  ASSERT_TRUE(NothingPending()) << Describe();

  nlohmann::json statistics = Server("statistics/get").at("statistics");
  // Names come from both sides, so a statistic that only the server has, or only the ledger, is
  // compared too, with 0 for the missing one.
  std::set<std::string> names;
  for (const auto& [name, value] : ledger_.statistics) names.insert(name);
  for (const auto& [name, value] : statistics.items()) names.insert(name);
  for (const std::string& name : names) {
    std::int64_t expected = ledger_.statistics.contains(name) ? ledger_.statistics[name] : 0;
    std::int64_t held = statistics.value(name, std::int64_t{0});
    EXPECT_EQ(held, expected) << name;
  }
  nlohmann::json inventory = Server("inventory/get");
  EXPECT_EQ(inventory["currencies"].value("CO", 0), ledger_.coins);
  EXPECT_EQ(inventory["currencies"].value("CH", 0), ledger_.chips);
  EXPECT_EQ(inventory["currencies"].value("JK", 0), ledger_.jokers);
  // The device must agree as well: a correct server with a wrong local balance would still be an
  // error.
  EXPECT_EQ(CurrencyManager::CurrentBalance(), ledger_.coins);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), ledger_.chips);
  EXPECT_EQ(CurrencyManager::CurrentJokerBalance(), ledger_.jokers);
  EXPECT_EQ(StatisticsAccessLayer::GetExperience(), ledger_.statistics["Experience"]);
  // The unlocks that games in a mode bring are the device's and the server's alike.
  std::set<std::string> items = inventory["items"].get<std::set<std::string>>();
  for (UnlockType type : {UnlockType::Expert, UnlockType::ThreePlayers, UnlockType::Partnership,
                          UnlockType::Persian, UnlockType::DealerGambit, UnlockType::Speed}) {
    std::string item = std::string(Enums::Name(type)) + ".Id";
    EXPECT_EQ(items.contains(item), CurrencyManager::IsPurchaseUnlocked(type)) << item;
  }
}

// Fixed seeds, so the player's choices in a failing run can be repeated.
INSTANTIATE_TEST_SUITE_P(Seeds, LostCallsTest, testing::Values(2026, 7, 424242));

// The forms in which a secret could be written: as it is, and in Base64 at each of its three
// alignments.
std::vector<std::string> Forms(const std::string& secret) {
  // Base64 turns 3 bytes into 4 characters, so a secret inside a longer text looks different
  // depending on where it falls in a group. Skipping 0, 1 or 2 bytes covers each case, and cutting
  // to whole groups drops the end that would mix with what follows. A secret of 16 bytes gives
  // parts of 15, 15 and 12 bytes, or 20, 20 and 16 characters. It needs at least 5 bytes, or a
  // part is empty and its form is found everywhere.
  std::vector<std::string> forms{secret};
  for (std::size_t skip = 0; skip < 3; ++skip) {
    std::string part = secret.substr(skip);
    part.resize(part.size() / 3 * 3);
    std::string encoded(sodium_base64_encoded_len(part.size(), sodium_base64_VARIANT_ORIGINAL),
                        '\0');
    sodium_bin2base64(encoded.data(), encoded.size(),
                      reinterpret_cast<const unsigned char*>(part.data()), part.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The length from libsodium includes the closing zero byte, which has to go or the form would
    // match no ordinary text.
    encoded.resize(std::strlen(encoded.c_str()));
    forms.push_back(encoded);
  }
  return forms;
}

std::vector<std::string> FilesHolding(const std::filesystem::path& folder,
                                      const std::vector<std::string>& forms) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // Binary mode keeps the bytes as stored, so database files are searched just like text.
    std::ifstream file(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (const std::string& form : forms) {
      if (bytes.find(form) != std::string::npos)
        found.push_back(entry.path().string() + ": " + form);
    }
  }
  return found;
}

TEST_F(AccountsTest, NoPasswordReachesTheDataFoldersOrTheLog) {
  // Capturing starts before the first action, so the lines logged while registering are searched
  // too.
  Engine::LogCapture log;
  BecomeGuest();
  PlayerManager::RegisterEmailAccount("Ann", kEmail, kPassword);
  Frames(20);
  ASSERT_TRUE(PlayFabManager::IsLoggedIn());
  // The second sign-in works from what the game stored, which is where a password might have been
  // kept.
  RestartGame();
  Frames(20);
  ASSERT_TRUE(PlayFabManager::IsLoggedIn());
  // A wrong password is a secret too.
  PlayerManager::Logout();
  PlayerManager::LoginWithEmail(kEmail, "Wrong-Pass-55210");
  Frames(5);
  app_.Restart();

  std::vector<std::string> forms = Forms(kPassword);
  for (const std::string& form : Forms("Wrong-Pass-55210")) forms.push_back(form);
  // Comparing with an empty list makes a failure print each file and the form found in it.
  EXPECT_EQ(FilesHolding(app_.DataFolder(), forms), std::vector<std::string>{});
  EXPECT_EQ(FilesHolding(serverFolder_.Path(), forms), std::vector<std::string>{});
  for (const std::string& line : log.Lines()) {
    for (const std::string& form : forms) EXPECT_EQ(line.find(form), std::string::npos) << line;
  }
  // Shows that the log really caught the successful sign-ins and the failed one; an empty log
  // would pass the search above for no reason.
  EXPECT_GT(log.Count("Got PlayFabID"), 1);
  EXPECT_EQ(log.Count("Error loging in PlayFab account with email:"), 1);
}

}  // namespace

namespace {

void WriteConfiguration(const std::filesystem::path& file, const nlohmann::json& settings) {
  // The stream is a temporary, so the file is written out and closed by the end of the statement,
  // before anyone loads it.
  std::ofstream(file) << nlohmann::json{{"remoteSettings", settings}}.dump();
}

TEST_F(AccountsTest, AValueChangedInTheServersConfigurationReachesTheGameAtItsNextStart) {
  std::filesystem::path file = serverFolder_.Path() / "config.json";
  WriteConfiguration(file, {{"MinimumVersion", 30000000},
                            {"OnlineInvalidVersions", R"({"minimum": "30000000"})"}});
  // The file is read here and handed to the restarted backend, so writing it alone changes
  // nothing. Before `::` only namespaces and types are looked up, so the fixture's own `Server`
  // method does not get in the way.
  backend_.Restart(Server::LoadBackendConfiguration(file));
  RestartGame();
  EXPECT_EQ(AnalyticsManager::MinimumVersion(), 30000000);
  EXPECT_TRUE(AnalyticsManager::InvalidVersion());

  // With the server down the last good values hold from the start.
  backend_.SetDown(true);
  app_.Restart();
  EXPECT_EQ(AnalyticsManager::MinimumVersion(), 30000000);
  EXPECT_TRUE(AnalyticsManager::InvalidVersion());
  // Checked before and after these frames, so a fetch that fails cannot have replaced the stored
  // value.
  Frames(3);
  EXPECT_EQ(AnalyticsManager::MinimumVersion(), 30000000);

  // A malformed value is logged and skipped; the others still arrive.
  Engine::LogCapture log;
  // The number differs from the one already kept, so seeing it later proves that this
  // configuration arrived despite its malformed neighbour.
  WriteConfiguration(file, {{"MinimumVersion", 40000000}, {"OnlineInvalidVersions", "{oops"}});
  backend_.Restart(Server::LoadBackendConfiguration(file));
  backend_.SetDown(false);
  RestartGame();
  EXPECT_EQ(AnalyticsManager::MinimumVersion(), 40000000);
  EXPECT_TRUE(AnalyticsManager::InvalidVersion());
  EXPECT_EQ(log.Count("OnlineInvalidVersions is not of its form; skipped"), 1);
}

}  // namespace

namespace {

// Frames until `done` holds, for at most `seconds` of real time: the game's own accounts hash
// passwords on a thread of their own.
bool FramesUntil(Testing::AppDriver& app, const std::function<bool()>& done, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the time limit, so one that already holds returns true without
  // running a frame.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    app.Frame();
    // Gives the hashing thread time to work instead of spinning through frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(OwnAccountsTest, WithoutAServerTheGamesOwnAccountsSignInAndKeepTheProgress) {
  Testing::AppDriver::Options options;
  // No backend is set in the options, which is what leaves the game to its own accounts.
  options.application = true;
  Testing::AppDriver app(options);
  PlayerManager::Initialize();
  PlayerManager::CreateGuestProfile();
  StatisticsAccessLayer::RecordExperience(40);
  PlayerManager::RegisterEmailAccount("Ann", kEmail, kPassword);
  ASSERT_TRUE(FramesUntil(
      app, [] { return PlayFabManager::IsLoggedIn(); }, 60));
  // Kept to show that the restart signs in to the same account and does not make a new one.
  std::string player = PlayFabManager::PlayFabIdentifier();
  EXPECT_TRUE(FramesUntil(
      app, [] { return !PendingBatches::Statistics() && !PendingBatches::Inventory(); }, 60));

  app.Restart();
  PlayerManager::Initialize();
  ASSERT_TRUE(FramesUntil(
      app, [] { return PlayFabManager::IsLoggedIn(); }, 60));
  EXPECT_EQ(PlayFabManager::PlayFabIdentifier(), player);
  // Exactly 40: the experience earned as a guest was neither lost nor added again by registering
  // and restarting.
  EXPECT_EQ(StatisticsAccessLayer::GetExperience(), 40);
}

}  // namespace
