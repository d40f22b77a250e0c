// The weekly tournament against a real accounts service: two players' winnings ranked on the
// online page, the week settled while the server was down, and the prize paid once.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "account/playfab_manager.h"
#include "core/statistics_access_layer.h"
#include "core/storage_manager.h"
#include "economy/currency_manager.h"
#include "journeys/journey_fixture.h"
#include "menus/game_type_menu_card.h"
#include "menus/main_menu_script.h"
#include "platform/scene/text.h"
#include "platform/storage/temporary_folder.h"
#include "support/account_screens.h"
#include "support/flaky_backend.h"

namespace Journeys {
namespace {

using json = nlohmann::json;
using namespace std::chrono;

constexpr const char* kEmail = "ann@example.com";
constexpr const char* kPassword = "Tallow-Pass-9183";
constexpr const char* kPrizes =
    R"([{"min": 1, "max": 1, "coins": 5000, "chips": 200},
        {"min": 2, "max": 3, "coins": 2500, "chips": 100}])";

Server::BackendConfiguration WithPrizes() {
  Server::BackendConfiguration configuration;
  configuration.titleData["Tournament.Prizes.Weekly"] = kPrizes;
  return configuration;
}

struct TournamentServer {
  Engine::TemporaryFolder folder;
  Engine::VirtualClock clock;
  Testing::FlakyBackend backend{folder.Path() / "accounts.sqlite", clock, {WithPrizes(), 3}};
};

class TournamentJourneyTest : protected TournamentServer, public JourneyTest {
 protected:
  TournamentJourneyTest() : JourneyTest(Device()) {}

  Testing::AppDriver::Options Device() {
    Testing::AppDriver::Options options = WholeProgram();
    options.backend = [this] { return backend.MakeClient(); };
    return options;
  }

  // Both clocks at one moment, the server's and the device's.
  void SetTime(system_clock::time_point now) {
    clock.SetUtcNow(now);
    app_.Clock().SetUtcNow(now);
  }

  bool Register() {
    return BackToCarousel() && TapAndSettle("PlayerInfo", 0.6) &&
           TapAndSettle("EmailButton", 0.3) && TapAndSettle("CreateAccountButton", 0.3) &&
           Testing::TypeInto(app_, "CreateNameField", "Ann") &&
           Testing::TypeInto(app_, "CreateEmailField", kEmail) &&
           Testing::TypeInto(app_, "CreatePasswordField", kPassword) &&
           Testing::TypeInto(app_, "CreatePasswordConfirmField", kPassword) &&
           TapAndSettle("RegisterButton", 0.1) &&
           Testing::WaitFor(
               app_, [this] { return app_.Find("AccountPage") != nullptr; }, 30) &&
           Testing::CloseAccountDialog(app_);
  }

  // The server's answer to a call of the player's with this e-mail address.
  json Call(const std::string& email, const std::string& call, const json& body = json::object()) {
    auto login = backend.Call(
        {"login/email", json{{"email", email}, {"password", kPassword}}.dump(), "", "127.0.0.1"});
    std::string token = json::parse(login.body).value("sessionToken", "");
    return json::parse(backend.Call({call, body.dump(), token, "127.0.0.1"}).body);
  }

  // Another player, on another device: an account and winnings of its own.
  void OtherPlayerWins(const std::string& name, int chips) {
    std::string email = name + "@example.com";
    backend.Call(
        {"register", json{{"email", email}, {"password", kPassword}}.dump(), "", "127.0.0.1"});
    Call(email, "profile/display-name", {{"displayName", name}});
    Call(email, "function",
         {{"name", "updatePlayerStatistics"},
          {"publicationId", name + "-win"},
          {"arguments", {{"statistics", {{{"name", "Tournament.Weekly"}, {"value", chips}}}}}}});
  }

  // The part at `path` below the node named by its first step, when it shows (the carousel may
  // hold the card beyond the screen's edge).
  Engine::Node* Part(const std::string& path) {
    auto slash = path.find('/');
    Engine::Node* owner = app_.Input().FindByName(path.substr(0, slash));
    if (owner == nullptr || !owner->ActiveInHierarchy()) return nullptr;
    Engine::Node* node = slash == std::string::npos ? owner : owner->Find(path.substr(slash + 1));
    return node != nullptr && node->ActiveInHierarchy() ? node : nullptr;
  }

  std::string TextOf(const std::string& path) {
    Engine::Node* node = Part(path);
    auto* text = node == nullptr ? nullptr : node->GetComponent<Engine::Text>();
    return text == nullptr ? std::string() : text->GetText();
  }

  bool OnlinePage() {
    if (app_.Find("OnlineMenuOptions")) return true;
    return BackToCarousel() && TapMenuCard("GameTypeMenuCard") &&
           app_.Find("OnlineMenuOptions") != nullptr;
  }

  // Starts the program again and waits for the sign-in with the stored account.
  void Restart() {
    RestartProgram();
    ASSERT_TRUE(Testing::WaitFor(
        app_, [] { return PlayFabManager::IsLoggedIn(); }, 30));
  }
};

TEST_F(TournamentJourneyTest, TwoPlayersWinningsAreRankedSettledAndPaidOnce) {
  // Wednesday noon; the week ends on Sunday, 7 January.
  SetTime(sys_days{year{2024} / January / 3} + hours(12));
  StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
  StorageManager::SetLocalFlag(MainMenuScript::kOnlineTutorialFlag, true);
  StorageManager::SetLocalFlag(GameTypeMenuCard::kSlotTutorialFlag, true);
  StartProgram();
  TapAndSettle("SkipButton");
  // Ann's online winnings, as the game over of an online game records them, go to the server
  // with her new account; Bo wins more.
  Tallowen::StatisticsAccessLayer::RecordWinnings(1500);
  Tallowen::StatisticsAccessLayer::RecordWinnings(250.7);
  ASSERT_TRUE(Register());
  ASSERT_TRUE(Testing::WaitFor(
      app_, [this] { return !Call(kEmail, "statistics/get")["statistics"].empty(); }, 30));
  OtherPlayerWins("Bo", 4000);
  OtherPlayerWins("Cy", 600);
  Restart();

  // The online page's card ranks them around Ann: Bo first, Ann second, Cy third.
  ASSERT_TRUE(OnlinePage());
  ASSERT_TRUE(Testing::WaitFor(
      app_, [this] { return Part("LeaderboardMenuCard/Active"); }, 30));
  EXPECT_EQ(TextOf("LeaderboardMenuCard/Active/Player/Name"), "Ann");
  EXPECT_EQ(TextOf("LeaderboardMenuCard/Active/Player/Rank"), "2");
  EXPECT_EQ(TextOf("LeaderboardMenuCard/Active/Player/Score"), "1,750");
  EXPECT_EQ(TextOf("LeaderboardMenuCard/Active/Before0/Name"), "Bo");
  EXPECT_EQ(TextOf("LeaderboardMenuCard/Active/Before0/Score"), "4,000");
  EXPECT_EQ(TextOf("LeaderboardMenuCard/Active/After0/Name"), "Cy");
  EXPECT_EQ(Part("LeaderboardMenuCard/Active/Before1"), nullptr);

  // Its tap shows what the ranks win and when the week ends.
  ASSERT_TRUE(TapMenuCard("LeaderboardMenuCard"));
  ASSERT_TRUE(app_.Find("TournamentPrizeTableAlert"));
  EXPECT_EQ(TextOf("TournamentPrizeTableAlert/Dialog/Frame/Body/Row1/Position"), "2nd - 3rd");
  EXPECT_EQ(TextOf("TournamentPrizeTableAlert/Dialog/Frame/Body/Expiry").substr(0, 11),
            "Ends in 3d:");
  ASSERT_TRUE(TapAndSettle("Ok"));
  ASSERT_EQ(app_.Find("TournamentPrizeTableAlert"), nullptr);

  // The server is down over the week's end and starts again on Monday; it settles the week.
  backend.SetDown(true);
  SetTime(sys_days{year{2024} / January / 8} + hours(9));
  backend.Restart();
  backend.SetDown(false);
  EXPECT_EQ(json::parse(Call("bo@example.com", "read-only-data/get")["data"]["Weekly.Prize"]
                            .get<std::string>())["rank"],
            "1");

  // Ann's next start shows her result on the online page and pays it.
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  const std::int64_t chips = CurrencyManager::CurrentChipsBalance();
  Restart();
  ASSERT_TRUE(OnlinePage());
  ASSERT_TRUE(Testing::WaitFor(app_, [this] { return Part("TournamentPrizeAlert/Dialog"); }));
  EXPECT_EQ(TextOf("TournamentPrizeAlert/Dialog/Frame/Body/Rank"), "#2");
  EXPECT_EQ(TextOf("TournamentPrizeAlert/Dialog/Frame/Body/CoinPrize/Amount"), "2,500");
  EXPECT_EQ(TextOf("TournamentPrizeAlert/Dialog/Frame/Body/WinChips/Amount"), "+100");
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 2500);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + 100);
  ASSERT_TRUE(TapAndSettle("Ok"));
  EXPECT_EQ(app_.Find("TournamentPrizeAlert"), nullptr);

  // Once: the server holds no result any more, and later starts pay nothing.
  ASSERT_TRUE(Testing::WaitFor(app_, [this] {
    return !Call(kEmail, "read-only-data/get")["data"].contains("Weekly.Prize");
  }));
  Restart();
  ASSERT_TRUE(OnlinePage());
  ASSERT_TRUE(Testing::WaitFor(app_, [this] { return Part("LeaderboardMenuCard/NoScores"); }));
  EXPECT_EQ(app_.Find("TournamentPrizeAlert"), nullptr);
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 2500);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + 100);
}

TEST_F(TournamentJourneyTest, APrizeWhoseRemovalFailedIsNotPaidAgainAtTheNextSignIn) {
  SetTime(sys_days{year{2024} / January / 3} + hours(12));
  StorageManager::SetLocalFlag(MainMenuScript::kMainTutorialFlag, true);
  StorageManager::SetLocalFlag(MainMenuScript::kOnlineTutorialFlag, true);
  StorageManager::SetLocalFlag(GameTypeMenuCard::kSlotTutorialFlag, true);
  StartProgram();
  TapAndSettle("SkipButton");
  Tallowen::StatisticsAccessLayer::RecordWinnings(900);
  ASSERT_TRUE(Register());
  ASSERT_TRUE(Testing::WaitFor(
      app_, [this] { return !Call(kEmail, "statistics/get")["statistics"].empty(); }, 30));
  OtherPlayerWins("Bo", 100);
  SetTime(sys_days{year{2024} / January / 8} + hours(9));
  backend.Restart();

  // The result arrives on the carousel; the server is gone before the online page shows it.
  const std::int64_t coins = CurrencyManager::CurrentBalance();
  const std::int64_t chips = CurrencyManager::CurrentChipsBalance();
  Restart();
  ASSERT_TRUE(BackToCarousel());
  ASSERT_TRUE(Testing::WaitFor(
      app_, [] { return PlayFabManager::WeeklyResult() != nullptr; }, 30));
  backend.SetDown(true);
  ASSERT_TRUE(OnlinePage());
  ASSERT_TRUE(Testing::WaitFor(app_, [this] { return Part("TournamentPrizeAlert/Dialog"); }));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 5000);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + 200);
  ASSERT_TRUE(TapAndSettle("Ok"));
  ASSERT_TRUE(BackToCarousel());

  // Back up, the server still holds the result: the next start shows it as collected and pays
  // nothing, and this time it is removed.
  backend.SetDown(false);
  EXPECT_TRUE(Call(kEmail, "read-only-data/get")["data"].contains("Weekly.Prize"));
  Restart();
  ASSERT_TRUE(Testing::WaitFor(
      app_, [] { return PlayFabManager::WeeklyResult() != nullptr; }, 30));
  EXPECT_TRUE(PlayFabManager::WeeklyResult()->rewarded);
  ASSERT_TRUE(OnlinePage());
  ASSERT_TRUE(Testing::WaitFor(app_, [this] { return Part("TournamentPrizeAlert/Dialog"); }));
  EXPECT_TRUE(Part("TournamentPrizeAlert/Dialog/Frame/Body/Warning"));
  EXPECT_EQ(CurrencyManager::CurrentBalance(), coins + 5000);
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), chips + 200);
  ASSERT_TRUE(TapAndSettle("Ok"));
  ASSERT_TRUE(Testing::WaitFor(app_, [this] {
    return !Call(kEmail, "read-only-data/get")["data"].contains("Weekly.Prize");
  }));
  EXPECT_EQ(StorageManager::LocalText(PlayFabManager::kPaidResultKey), std::nullopt);
}

}  // namespace
}  // namespace Journeys
