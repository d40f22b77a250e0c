#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server/account_fixture.h"

namespace {

using json = nlohmann::json;
using namespace std::chrono;

constexpr const char* kPrizes =
    R"([{"min": 1, "max": 1, "coins": 5000, "chips": 200},
        {"min": 2, "max": 3, "coins": 2500, "chips": 0},
        {"max": 9, "coins": 1}])";

// The weekly board on a server whose prize table pays the first three.
class TournamentTest : public AccountTest {
 protected:
  TournamentTest() {
    // Wednesday 3 January 2024, noon: the week ends on Sunday the 7th.
    clock_.SetUtcNow(sys_days{year{2024} / January / 3} + hours(12));
    Restart();
  }

  void Restart() {
    Open([](Server::AccountSettings& settings) {
      settings.configuration.titleData["Tournament.Prizes.Weekly"] = kPrizes;
    });
  }

  std::string Player(const std::string& name) {
    std::string token = Register(name + "@example.org");
    EXPECT_EQ(Call("profile/display-name", {{"displayName", name}}, token).status, 200);
    return token;
  }

  // A new session of a player's: the earlier ones end within a day.
  std::string SignIn(const std::string& name) {
    auto answer = Call("login/email", {{"email", name + "@example.org"}, {"password", "secret-1"}});
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.body.value("sessionToken", "");
  }

  void Win(const std::string& token, int chips) {
    auto answer = Function(token, "updatePlayerStatistics",
                           {{"statistics", {{{"name", "Tournament.Weekly"}, {"value", chips}}}}},
                           "win-" + std::to_string(++wins_));
    ASSERT_EQ(answer.status, 200) << answer.body;
  }

  json Board(const std::string& token, std::optional<int> maxResults = std::nullopt) {
    json body = {{"statistic", "Tournament.Weekly"}};
    if (maxResults) body["maxResults"] = *maxResults;
    auto answer = Call("leaderboard/around-player", body, token);
    EXPECT_EQ(answer.status, 200) << answer.body;
    return answer.body;
  }

  // The names on the board, in its order.
  static std::vector<std::string> Names(const json& board) {
    std::vector<std::string> names;
    for (const auto& entry : board["entries"]) names.push_back(entry["displayName"]);
    return names;
  }

  std::optional<json> Prize(const std::string& token) {
    auto data = Call("read-only-data/get", {{"keys", {"Weekly.Prize"}}}, token).body["data"];
    if (!data.contains("Weekly.Prize")) return std::nullopt;
    return json::parse(data["Weekly.Prize"].get<std::string>());
  }

  int wins_ = 0;
};

TEST_F(TournamentTest, TheBoardRanksTheWeeksWinningsAroundThePlayer) {
  std::vector<std::string> tokens;
  tokens.reserve(12);
  for (int i = 0; i < 12; ++i) tokens.push_back(Player("P" + std::to_string(i)));
  // P0 wins most; P10 and P11 win the same, P11 first.
  for (std::size_t i = 0; i < 10; ++i) Win(tokens[i], 1000 - 10 * static_cast<int>(i));
  Win(tokens[11], 5);
  Win(tokens[10], 5);
  Win(tokens[0], 1);  // winnings add up

  json top = Board(tokens[0]);
  EXPECT_EQ(top["nextReset"], "2024-01-07T00:00:00Z");
  ASSERT_EQ(top["entries"].size(), 10u);
  EXPECT_EQ(top["entries"][0], json({{"playerId", PlayerOf(tokens[0])},
                                     {"displayName", "P0"},
                                     {"value", 1001},
                                     {"position", 0}}));
  EXPECT_EQ(Names(top).back(), "P9");

  json middle = Board(tokens[6], 5);
  EXPECT_EQ(Names(middle), (std::vector<std::string>{"P4", "P5", "P6", "P7", "P8"}));
  EXPECT_EQ(middle["entries"][2]["position"], 6);
  json bottom = Board(tokens[10], 4);
  EXPECT_EQ(Names(bottom), (std::vector<std::string>{"P8", "P9", "P11", "P10"}));
  EXPECT_EQ(bottom["entries"][3]["position"], 11);

  // Without winnings the player is listed last, with 0.
  std::string newcomer = Player("New");
  json board = Board(newcomer, 3);
  EXPECT_EQ(Names(board), (std::vector<std::string>{"P11", "P10", "New"}));
  EXPECT_EQ(board["entries"][2]["value"], 0);
  EXPECT_EQ(board["entries"][2]["position"], 12);

  for (const json& bad : {json{{"statistic", "Regular.GameCount.Easy"}}, json::object(),
                          json{{"statistic", "Tournament.Weekly"}, {"maxResults", 0}},
                          json{{"statistic", "Tournament.Weekly"}, {"maxResults", "5"}}}) {
    EXPECT_EQ(Call("leaderboard/around-player", bad, newcomer).Code(), 1000) << bad;
  }
  EXPECT_EQ(Call("leaderboard/around-player", {{"statistic", "Tournament.Weekly"}}).Code(), 1003);
}

TEST_F(TournamentTest, AWeekEndedWhileTheServerWasDownIsSettledOnceIntoPrizes) {
  std::string ann = Player("Ann");
  std::string bo = Player("Bo");
  std::string cy = Player("Cy");
  std::string dee = Player("Dee");
  Win(ann, 300);
  Win(bo, 900);
  Win(cy, 100);
  Win(dee, 50);  // fourth: the table pays no one there
  EXPECT_FALSE(Prize(bo));

  // Down from Saturday to Monday; it settles as it starts again.
  clock_.SetUtcNow(sys_days{year{2024} / January / 6} + hours(23));
  service_.reset();
  clock_.SetUtcNow(sys_days{year{2024} / January / 8} + hours(9));
  Restart();
  ann = SignIn("Ann");
  bo = SignIn("Bo");
  cy = SignIn("Cy");
  dee = SignIn("Dee");
  EXPECT_EQ(Prize(bo), json({{"rank", "1"},
                             {"prize", "CO:5000,CH:200"},
                             {"rewarded", "false"},
                             {"week", "2023-12-31"}}));
  EXPECT_EQ(Prize(ann).value()["prize"], "CO:2500");
  EXPECT_EQ(Prize(ann).value()["rank"], "2");
  EXPECT_EQ(Prize(cy).value()["rank"], "3");
  EXPECT_FALSE(Prize(dee));

  // The new week starts from nothing, with the next Sunday as its end.
  json board = Board(bo);
  EXPECT_EQ(board["nextReset"], "2024-01-14T00:00:00Z");
  EXPECT_EQ(Names(board), std::vector<std::string>{"Bo"});
  EXPECT_EQ(board["entries"][0]["value"], 0);

  // A cleared prize stays cleared over restarts within the week; the week is not settled again.
  ASSERT_EQ(Function(bo, "clearLeaderboardResults").status, 200);
  Win(cy, 10);
  Restart();
  clock_.Advance(3600);
  Restart();
  EXPECT_FALSE(Prize(bo));
  EXPECT_EQ(Prize(ann).value()["rank"], "2");

  // The next week settles what was won in it: Cy alone.
  clock_.SetUtcNow(sys_days{year{2024} / January / 14} + minutes(1));
  ann = SignIn("Ann");
  bo = SignIn("Bo");
  cy = SignIn("Cy");
  EXPECT_FALSE(Prize(bo));
  EXPECT_EQ(Prize(ann).value()["week"], "2023-12-31");  // not claimed yet, so still there
  // Cy had not collected the first week's prize either: it stays, and the new one waits behind
  // it until it is cleared, each once.
  EXPECT_EQ(Prize(cy).value()["week"], "2023-12-31");
  EXPECT_EQ(Prize(cy).value()["rank"], "3");
  ASSERT_EQ(Function(cy, "clearLeaderboardResults").status, 200);
  EXPECT_EQ(Prize(cy).value()["rank"], "1");
  EXPECT_EQ(Prize(cy).value()["week"], "2024-01-07");
  ASSERT_EQ(Function(cy, "clearLeaderboardResults").status, 200);
  EXPECT_FALSE(Prize(cy));
}

}  // namespace
