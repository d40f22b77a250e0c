// Online games between two devices, each the real program in a process of its own played by
// taps, through a real room server on loopback: whole games in every online mode, the loss of
// the other device or of the server in mid-hand, and a game's winnings in the weekly tournament.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/child_process.h"
#include "journeys/server_process.h"
#include "platform/base/clock.h"
#include "platform/storage/temporary_folder.h"
#include "server/account_service.h"
#include "server/room_server.h"

namespace Journeys {
namespace {

using namespace std::chrono_literals;

// The stake and the winnings of each bet level, as the online page offers them.
constexpr std::array<int, 5> kStake{200, 500, 1000, 2500, 5000};
constexpr std::array<int, 5> kWinnings{350, 900, 1800, 4750, 9500};
constexpr std::int64_t kStartChips = 10000;

// One device: its program, its data folder and what it reported.
struct Device {
  std::string name;
  LinePipe reports;
  std::unique_ptr<ChildProcess> process;
  std::vector<std::string> lines;
  std::vector<std::string> boards;
  // Board lines seen before the device reported a disconnect dialog.
  std::size_t boardsBeforeDisconnect = 0;
  bool disconnected = false;

  // The first line that starts with `word`, without the word; none when it has not come.
  std::optional<std::string> Said(const std::string& word) const {
    for (const std::string& line : lines) {
      if (line == word) return std::string();
      if (line.starts_with(word + " ")) return line.substr(word.size() + 1);
    }
    return std::nullopt;
  }
  std::int64_t Number(const std::string& word) const {
    const auto text = Said(word);
    return text ? std::stoll(*text) : -1;
  }
  // The deals seen so far (the number that leads each board line).
  int Deals() const { return boards.empty() ? 0 : std::stoi(boards.back()); }
};

struct DeviceOrders {
  std::string mode = "Regular";
  int bet = 0;
  std::string speed = "Normal";
  std::string onDisconnect = "Offered";
  bool searchAgain = false;
  int powerups = 1;
  std::optional<std::string> join = std::nullopt;
  std::optional<std::string> account = std::nullopt;
  bool collect = false;
};

DeviceOrders Orders(std::string mode, int bet, std::string speed) {
  DeviceOrders orders;
  orders.mode = std::move(mode);
  orders.bet = bet;
  orders.speed = std::move(speed);
  return orders;
}

class OnlineJourneyTest : public testing::Test {
 protected:
  void StartServer(int port = 0) {
    server_ = std::make_unique<ServerProcess>(folder_.Path() / "server", port);
    serverUrl_ = server_->Url();
  }

  Device& StartDevice(const std::string& name, const DeviceOrders& orders, std::uint64_t seed) {
    Device& device = *devices_.emplace_back(std::make_unique<Device>());
    device.name = name;
    std::filesystem::create_directories(folder_.Path() / name);
    const std::vector<std::pair<std::string, std::string>> options{
        {"--server", serverUrl_},
        {"--data-dir", (folder_.Path() / name).string()},
        {"--report-fd", std::to_string(device.reports.WriteEnd())},
        {"--mode", orders.mode},
        {"--bet", std::to_string(orders.bet)},
        {"--speed", orders.speed},
        {"--seed", std::to_string(seed)},
        {"--chips", std::to_string(kStartChips)},
        {"--on-disconnect", orders.onDisconnect},
        {"--powerups", std::to_string(orders.powerups)}};
    std::vector<std::string> arguments{BesideThisProgram("tallowen-online-device").string()};
    for (const auto& [option, value] : options) {
      arguments.push_back(option);
      arguments.push_back(value);
    }
    if (orders.join) {
      arguments.push_back("--join");
      arguments.push_back(*orders.join);
    }
    if (orders.searchAgain) arguments.push_back("--search-again");
    if (orders.account) {
      arguments.push_back("--account");
      arguments.push_back(*orders.account);
    }
    if (orders.collect) arguments.push_back("--collect");
    ChildProcess::Setup setup;
    setup.arguments = std::move(arguments);
    setup.passFd = device.reports.WriteEnd();
    device.process = std::make_unique<ChildProcess>(setup);
    device.reports.CloseWriteEnd();
    return device;
  }

  // Reads what the devices report until `done` holds; false after `limit` or when every device
  // has gone quiet for good.
  bool Until(const std::function<bool()>& done, std::chrono::seconds limit = 240s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      bool open = false;
      for (auto& device : devices_) {
        while (auto line = device->reports.ReadLine(5ms)) Take(*device, *line);
        open = open || !device->reports.Ended();
      }
      if (!open) return done();
    }
    return true;
  }

  void Take(Device& device, const std::string& line) {
    device.lines.push_back(line);
    if (line.starts_with("board ")) {
      device.boards.push_back(line.substr(6));
      if (!device.disconnected) device.boardsBeforeDisconnect = device.boards.size();
    } else if (line.starts_with("disconnect ")) {
      device.disconnected = true;
    }
  }

  static bool Done(const Device& device) { return device.Said("done").has_value(); }

  // The device's program ended well.
  static void ExpectPassed(Device& device) {
    const std::optional<int> status = device.process->Wait(60s);
    ASSERT_TRUE(status) << device.name << " did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << device.name << " failed";
  }

  // The two boards went through the same positions, as far as both saw the game together.
  static void ExpectSameBoards(const Device& a, const Device& b) {
    const std::size_t common = std::min(a.boardsBeforeDisconnect, b.boardsBeforeDisconnect);
    ASSERT_GT(common, 5u);
    for (std::size_t i = 0; i < common; ++i) {
      ASSERT_EQ(a.boards[i], b.boards[i]) << "the boards part after " << i << " positions";
    }
  }

  // The host searches first, so that it opens the room that the other device then joins.
  std::pair<Device*, Device*> Match(const DeviceOrders& host, DeviceOrders joiner) {
    Device& first = StartDevice("host", host, 11);
    const bool friendly = host.bet < 0;
    EXPECT_TRUE(Until([&] { return first.Said("searching") || first.Said("done"); }, 120s))
        << "the host never waited for an opponent";
    if (friendly) joiner.join = first.Said("friendly").value_or("");
    Device& second = StartDevice("joiner", joiner, 23);
    return {&first, &second};
  }

  // What a device's chips should be after its game: the stake taken, the winnings if its seat
  // won, the stake back after a draw by the dialog.
  static std::int64_t ExpectedChips(const Device& device, int bet) {
    if (bet < 0) return kStartChips;
    const std::size_t level = static_cast<std::size_t>(bet);
    if (device.Said("chose") == "Draw") return kStartChips;
    std::int64_t chips = kStartChips - kStake[level];
    if (const auto over = device.Said("over")) {
      int winner = 0, local = 0;
      long long shown = 0;
      std::istringstream(*over) >> winner >> local >> shown;
      if (winner == local) chips += kWinnings[level];
    }
    return chips;
  }

  // The parameters of each logging of `event` in the device's analytics file, as written.
  std::vector<std::string> Logged(const Device& device, const std::string& event) const {
    std::vector<std::string> sent;
    std::ifstream file(folder_.Path() / device.name / "analytics.jsonl");
    const std::string prefix = R"({"event":")" + event + R"(","parameters":)";
    for (std::string line; std::getline(file, line);) {
      if (line.starts_with(prefix) && line.ends_with("}")) {
        sent.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
      }
    }
    return sent;
  }

  Engine::TemporaryFolder folder_;
  std::unique_ptr<ServerProcess> server_;
  std::string serverUrl_;
  std::vector<std::unique_ptr<Device>> devices_;
};

struct GameCase {
  const char* name;
  const char* mode;
  int bet;
  const char* hostSpeed;
  const char* joinerSpeed;
};

void PrintTo(const GameCase& c, std::ostream* out) {
  *out << c.mode << ", bet " << c.bet << ", host " << c.hostSpeed << ", joiner " << c.joinerSpeed;
}

class TwoDeviceGames : public OnlineJourneyTest, public testing::WithParamInterface<GameCase> {};

// From the online page to the end of the game on both devices, the boards alike after every
// move, undos and powerups on both sides, and each side's chips as the bet and the result say.
TEST_P(TwoDeviceGames, BothDevicesPlayTheWholeGameAlike) {
  const GameCase& c = GetParam();
  StartServer();
  auto [host, joiner] =
      Match(Orders(c.mode, c.bet, c.hostSpeed), Orders(c.mode, c.bet, c.joinerSpeed));
  ASSERT_TRUE(Until([&] { return Done(*host) && Done(*joiner); }))
      << "host: " << (host->lines.empty() ? "" : host->lines.back())
      << "\njoiner: " << (joiner->lines.empty() ? "" : joiner->lines.back());
  ExpectPassed(*host);
  ExpectPassed(*joiner);
  EXPECT_EQ(host->boards.size(), joiner->boards.size());
  ExpectSameBoards(*host, *joiner);
  EXPECT_EQ(host->boards.back().substr(host->boards.back().find(' ') + 1, 1), "6")
      << "the game did not end";
  // Each table names the other player as that player is called on the other device.
  EXPECT_EQ(host->Said("table"), "shows " + joiner->Said("name").value_or("?"));
  EXPECT_EQ(joiner->Said("table"), "shows " + host->Said("name").value_or("?"));
  for (Device* device : {host, joiner}) {
    EXPECT_FALSE(device->Said("disconnect")) << device->name;
    EXPECT_TRUE(device->Said("undo")) << device->name << " never undid a draw";
    EXPECT_TRUE(device->Said("powerup")) << device->name << " never used a joker";
    EXPECT_EQ(device->Number("chips"), kStartChips) << device->name;
    EXPECT_EQ(device->Number("menu"), ExpectedChips(*device, c.bet)) << device->name;
    // The start of an online game is logged by the hosting table, its end on both devices.
    EXPECT_EQ(Logged(*device, "Online_GameStarted"),
              device == host
                  ? std::vector<std::string>{R"({"Variant":")" + std::string(c.mode) + R"("})"}
                  : std::vector<std::string>{})
        << device->name;
    EXPECT_EQ(Logged(*device, "Online_GameCompleted"), std::vector<std::string>{"{}"})
        << device->name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, TwoDeviceGames,
    testing::Values(GameCase{"Regular", "Regular", 0, "Normal", "Zippy"},
                    GameCase{"ThreePlayers", "ThreePlayers", 1, "Fast", "Normal"},
                    GameCase{"Speed", "Speed", 4, "Zippy", "Fast"},
                    GameCase{"DealerGambit", "DealerGambit", 2, "Normal", "Fast"},
                    GameCase{"FriendlySpeed", "Speed", -1, "Fast", "Zippy"}),
    [](const testing::TestParamInfo<GameCase>& param) { return std::string(param.param.name); });

// --- The other device or the server gone in mid-hand ---

enum class Gone { Peer, Server };

struct CutCase {
  const char* name;
  Gone gone;
  int hand;            // the hand in which it goes: 1 at 0 to 0, 2 with the first hand scored
  const char* choice;  // what the dialog is answered with; Offered: the Win or the Lose it shows
};

void PrintTo(const CutCase& c, std::ostream* out) {
  *out << (c.gone == Gone::Peer ? "peer" : "server") << " gone in hand " << c.hand << ", "
       << c.choice;
}

class Disconnects : public OnlineJourneyTest, public testing::WithParamInterface<CutCase> {
 protected:
  static constexpr int kBet = 1;
  static constexpr std::size_t kBoardsIntoTheHand = 20;

  // The host's board has gone this far into the hand, in the middle of a turn.
  static bool MidHand(const Device& device, int hand) {
    std::size_t into = 0;
    for (const std::string& board : device.boards) {
      if (std::stoi(board) == hand) ++into;
    }
    if (into < kBoardsIntoTheHand) return false;
    const char stage = device.boards.back()[device.boards.back().find(' ') + 1];
    return stage == '2' || stage == '4';  // Draw or Meld
  }
};

// The dialog offers what the scores allow, the choice settles the game once (the refund or the
// winnings paid once, or the game played on against the computer), the room is left and the next
// search opens a new one.
TEST_P(Disconnects, EachChoiceSettlesTheGameOnce) {
  const CutCase& c = GetParam();
  StartServer();
  DeviceOrders hostOrders = Orders("Regular", kBet, "Zippy");
  hostOrders.onDisconnect = c.choice;
  hostOrders.searchAgain = true;
  // The whole games play the powerup; here the hand only has to be under way.
  hostOrders.powerups = 0;
  DeviceOrders joinerOrders = Orders("Regular", kBet, "Fast");
  joinerOrders.onDisconnect = c.choice;
  joinerOrders.powerups = 0;
  auto [host, joiner] = Match(hostOrders, joinerOrders);
  ASSERT_TRUE(Until([&] { return MidHand(*host, c.hand) || Done(*host); }));
  ASSERT_FALSE(Done(*host)) << "the game ended before the hand";

  std::vector<Device*> survivors{host};
  if (c.gone == Gone::Peer) {
    joiner->process->Signal(SIGKILL);
  } else {
    const int port = server_->Port();
    server_->Kill();
    survivors.push_back(joiner);
    ASSERT_TRUE(Until([&] { return host->disconnected && joiner->disconnected; }, 60s));
    // Back at the same address, for the next search.
    StartServer(port);
  }
  ASSERT_TRUE(Until([&] {
    return std::all_of(survivors.begin(), survivors.end(), [](Device* d) { return Done(*d); });
  }));
  for (Device* device : survivors) ExpectPassed(*device);
  ExpectSameBoards(*host, *joiner);

  std::vector<std::string> chosen;
  for (Device* device : survivors) {
    SCOPED_TRACE(device->name);
    const std::string offered = device->Said("disconnect").value_or("none");
    const std::string choice = device->Said("chose").value_or("none");
    chosen.push_back(choice);
    if (c.hand == 1) {
      EXPECT_EQ(offered, "Continue,Draw");
    } else {
      EXPECT_TRUE(offered == "Continue,Win" || offered == "Continue,Lose") << offered;
    }
    if (std::string(c.choice) != "Offered") {
      EXPECT_EQ(choice, c.choice);
    }
    EXPECT_EQ(Logged(*device, "Online_ConnectionLost"),
              std::vector<std::string>{R"({"outcome":")" + choice + R"("})"});
    // Settled once: what the game-over screen paid stays, and nothing more comes.
    const std::int64_t expected = ExpectedChips(*device, kBet);
    EXPECT_EQ(device->Number("menu"), expected);
    if (const auto over = device->Said("over")) {
      EXPECT_EQ(std::stoll(over->substr(over->rfind(' ') + 1)), expected);
    } else {
      EXPECT_EQ(choice, "Draw") << "only a draw skips the game-over screen";
    }
  }
  // The room of the broken game was left: the next search opens a room of its own.
  EXPECT_EQ(host->Said("again"), "Waiting for Opponent...");
  if (c.gone == Gone::Server && chosen.size() == 2) {
    // The leader takes the win, the other the loss.
    EXPECT_NE(chosen[0], chosen[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(Cuts, Disconnects,
                         testing::Values(CutCase{"PeerGoneThenDraw", Gone::Peer, 1, "Draw"},
                                         CutCase{"PeerGoneThenContinue", Gone::Peer, 1, "Continue"},
                                         CutCase{"PeerGoneLater", Gone::Peer, 2, "Offered"},
                                         CutCase{"ServerGoneLater", Gone::Server, 2, "Offered"}),
                         [](const testing::TestParamInfo<CutCase>& param) {
                           return std::string(param.param.name);
                         });

// --- The weekly tournament ---

using json = nlohmann::json;

constexpr const char* kPassword = "Tallow-Pass-9183";

// What `tallowen-server` runs, the room server with the accounts backend, run here on a clock of
// the test's, so that a week can end; the clock is set only while the server is stopped.
class TournamentServer {
 public:
  TournamentServer(const std::filesystem::path& data, const Engine::Clock& clock,
                   std::uint16_t port) {
    std::filesystem::create_directories(data);
    Server::AccountSettings accounts;
    accounts.databaseFile = data / "accounts.sqlite";
    accounts.configuration.titleData["Tournament.Prizes.Weekly"] =
        R"([{"min": 1, "max": 1, "coins": 5000, "chips": 200},
            {"min": 2, "max": 3, "coins": 2500, "chips": 100}])";
    accounts.cheapPasswordHashing = true;
    accounts_ = std::make_shared<Server::AccountService>(std::move(accounts), clock);
    Server::ServerSettings settings;
    settings.port = port;
    settings.accounts = accounts_;
    server_.emplace(settings);
    thread_ = std::thread([this] { server_->Run(); });
  }
  ~TournamentServer() {
    server_->Stop();
    thread_.join();
  }
  TournamentServer(const TournamentServer&) = delete;
  TournamentServer& operator=(const TournamentServer&) = delete;

  std::string Url() const { return "http://" + server_->Address(); }
  std::uint16_t Port() const { return server_->Port(); }

  // The server's answer to a call of the player's with this e-mail address.
  json Call(const std::string& email, const std::string& call, const json& body = json::object()) {
    const auto login = accounts_->Handle(
        {"login/email", json{{"email", email}, {"password", kPassword}}.dump(), "", "127.0.0.1"});
    const std::string token = json::parse(login.body).value("sessionToken", "");
    return json::parse(accounts_->Handle({call, body.dump(), token, "127.0.0.1"}).body);
  }

 private:
  std::shared_ptr<Server::AccountService> accounts_;
  std::optional<Server::RoomServer> server_;
  std::thread thread_;
};

class WeeklyWinnings : public OnlineJourneyTest {
 protected:
  void StartTournamentServer(std::uint16_t port = 0) {
    tournament_.reset();
    tournament_ = std::make_unique<TournamentServer>(folder_.Path() / "server", clock_, port);
    serverUrl_ = tournament_->Url();
  }

  static std::string Email(const Device& device) {
    return device.name == "host" ? "ann@example.com" : "bo@example.com";
  }

  static bool Won(const Device& device) {
    const auto over = device.Said("over");
    if (!over) return false;
    std::istringstream line(*over);
    int winner = 0, local = 0;
    return static_cast<bool>(line >> winner >> local) && winner == local;
  }

  // Saturday night: the week ends at midnight.
  Engine::VirtualClock clock_{
      std::chrono::sys_days{std::chrono::year{2024} / std::chrono::January / 6} +
      std::chrono::hours(22)};
  std::unique_ptr<TournamentServer> tournament_;
};

// Two players on their own accounts play one game for chips; the board ranks the winner by what
// that game won, on both devices and at the server; the week ends and is settled, and the next
// visit to the online page pays the winner's prize once and the loser nothing.
TEST_F(WeeklyWinnings, TheGamesWinningsAreRankedSettledAndPaidOnce) {
  constexpr int kBet = 4;
  StartTournamentServer();
  DeviceOrders ann = Orders("Speed", kBet, "Zippy");
  ann.account = "Ann";
  ann.powerups = 0;
  DeviceOrders bo = Orders("Speed", kBet, "Fast");
  bo.account = "Bo";
  bo.powerups = 0;
  auto [host, joiner] = Match(ann, bo);
  ASSERT_TRUE(Until([&] { return Done(*host) && Done(*joiner); }))
      << "host: " << (host->lines.empty() ? "" : host->lines.back())
      << "\njoiner: " << (joiner->lines.empty() ? "" : joiner->lines.back());
  ExpectPassed(*host);
  ExpectPassed(*joiner);
  ASSERT_NE(Won(*host), Won(*joiner)) << "the game had no winner";
  Device& winner = Won(*host) ? *host : *joiner;
  Device& loser = Won(*host) ? *joiner : *host;
  const std::string winnerName = winner.Said("name").value_or("?");
  EXPECT_EQ(winnerName, &winner == host ? "Ann" : "Bo");
  for (Device* device : {host, joiner}) {
    EXPECT_EQ(device->Number("menu"), ExpectedChips(*device, kBet)) << device->name;
  }

  // The winner alone on the board, by the chips that game won; the loser has no score yet.
  const std::string won = "9,500";
  EXPECT_EQ(winner.Said("leaderboard"), "1 " + winnerName + " " + won);
  EXPECT_EQ(loser.Said("leaderboard"), "none");
  const json board = tournament_->Call(Email(loser), "leaderboard/around-player",
                                       {{"statistic", "Tournament.Weekly"}});
  ASSERT_EQ(board["entries"].size(), 2u) << board.dump();
  // The stored name leads with the player's picture.
  EXPECT_TRUE(board["entries"][0]["displayName"].get<std::string>().ends_with("-" + winnerName))
      << board.dump();
  EXPECT_EQ(board["entries"][0]["value"], kWinnings[kBet]);
  EXPECT_EQ(board["entries"][1]["value"], 0);

  // Down over Sunday midnight; at its start the server settles the week.
  const std::uint16_t port = tournament_->Port();
  tournament_.reset();
  clock_.SetUtcNow(std::chrono::sys_days{std::chrono::year{2024} / std::chrono::January / 7} +
                   std::chrono::minutes(30));
  StartTournamentServer(port);
  const json prize = tournament_->Call(Email(winner), "read-only-data/get")["data"];
  ASSERT_TRUE(prize.contains("Weekly.Prize")) << prize.dump();
  EXPECT_EQ(json::parse(prize["Weekly.Prize"].get<std::string>())["rank"], "1");
  EXPECT_FALSE(
      tournament_->Call(Email(loser), "read-only-data/get")["data"].contains("Weekly.Prize"));

  // Each device starts again and visits the online page twice, then once more after a restart.
  DeviceOrders collect;
  collect.collect = true;
  Device& winnerAgain = StartDevice(winner.name, collect, 31);
  Device& loserAgain = StartDevice(loser.name, collect, 37);
  ASSERT_TRUE(Until([&] { return Done(winnerAgain) && Done(loserAgain); }, 120s));
  ExpectPassed(winnerAgain);
  ExpectPassed(loserAgain);
  for (Device* device : {&winnerAgain, &loserAgain}) {
    SCOPED_TRACE(device->name);
    const std::string before = device->Said("before").value_or("?");
    long long coins = 0, chips = 0;
    std::istringstream(before) >> coins >> chips;
    EXPECT_EQ(chips, ExpectedChips(device == &winnerAgain ? winner : loser, kBet));
    const bool paid = device == &winnerAgain;
    const std::string after =
        paid ? std::to_string(coins + 5000) + " " + std::to_string(chips + 200) : before;
    EXPECT_EQ(device->Said("first"), (paid ? "#1 5,000 +200 " : "none ") + after);
    EXPECT_EQ(device->Said("second"), "none " + after);
    EXPECT_EQ(device->Said("restarted"), "none " + after);
  }
  // Collected: the server holds no result any more.
  EXPECT_FALSE(
      tournament_->Call(Email(winner), "read-only-data/get")["data"].contains("Weekly.Prize"));
}

}  // namespace
}  // namespace Journeys
