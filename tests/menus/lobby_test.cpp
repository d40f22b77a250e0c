// Searches in the lobby, through the rooms inside the game and, where a player must meet
// another, through a second session on the same rooms.
#include <cmath>

#include "core/game_access_layer.h"
#include "economy/currency_manager.h"
#include "lobby_fixture.h"
#include "platform/base/random.h"

namespace MenusTesting {
namespace {

using State = NetworkLobbyScene::LobbyState;
using Tallowen::GameAccessLayer;
using Tallowen::GameMode;
using Tallowen::GameType;

class LobbySearchTest : public LobbyTest {
 protected:
  void SetUp() override {
    WatchGames();
    // A search for a mode still to buy that meets no one opens its unlock page over the lobby.
    CurrencyManager::AddCurrency(5000, false);
    CurrencyManager::UnlockPurchase(Tallowen::UnlockType::ThreePlayers, false);
  }
  // The game scenes loaded from now on, by this program's runtime.
  void WatchGames() {
    games_.clear();
    loads_ = driver.Runtime().SceneLoaded.Subscribe([this](const std::string& scene) {
      if (scene.ends_with("GameScene")) games_.push_back(scene);
    });
  }
  // Taps a mode with the substitute's draws fixed by `seed`.
  void Search(std::string_view card, std::uint64_t seed) {
    driver.Runtime().GetRandom().Seed(seed);
    ASSERT_TRUE(driver.Tap(card));
  }
  // Seconds until a game scene loads, at most `limit`.
  std::optional<double> SecondsToGame(double limit) {
    const auto steps = static_cast<int>(std::ceil(limit * 10 - 1e-6));
    for (int step = 0; step < steps; ++step) {
      if (!games_.empty()) return step * 0.1;
      driver.Advance(0.1);
    }
    return std::nullopt;
  }

  Engine::Subscription loads_;
  std::vector<std::string> games_;
};

struct TimerCase {
  std::uint64_t seed;
  // Seconds into the search when the substitute is seated; none when nobody is.
  std::optional<double> seatedAfter;
};

void PrintTo(const TimerCase& c, std::ostream* out) {
  *out << "seed " << c.seed;
  if (c.seatedAfter) {
    *out << ", seated after " << *c.seatedAfter << " s";
  } else {
    *out << ", nobody seated";
  }
}

class LobbyTimerTest : public LobbySearchTest, public testing::WithParamInterface<TimerCase> {};

TEST_P(LobbyTimerTest, TheTimerSeatsASubstituteAtOneOfItsChecksOrOffersTheComputer) {
  OpenLobby();
  Search("RegularCard", GetParam().seed);
  driver.Advance(1);
  ASSERT_EQ(Lobby()->PanelText(), "Waiting for Opponent...");
  std::optional<double> seated = SecondsToGame(31);
  if (GetParam().seatedAfter) {
    ASSERT_TRUE(seated);
    EXPECT_NEAR(*seated + 1, *GetParam().seatedAfter, 0.2);
    EXPECT_EQ(games_, std::vector<std::string>{"GameScene"});
    EXPECT_TRUE(Session().IsBotOpponent());
    EXPECT_THAT(Session().OpponentName(), testing::MatchesRegex("Guest(1[0-9]{4}|20000)"));
    EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), 0);
    EXPECT_EQ(GameAccessLayer::GetCurrentGame(), GameType::Online);
  } else {
    EXPECT_FALSE(seated);
    EXPECT_TRUE(driver.Find("ComputerButton"));
    EXPECT_FALSE(Lobby()->TimerActive());
    EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), 200);
  }
}

// The seeds' first draws: 1 seats the substitute at the first check (25 s left), 3 at the
// second (20 s), 4 at the last (10 s), and 2 at none.
INSTANTIATE_TEST_SUITE_P(Seeds, LobbyTimerTest,
                         testing::Values(TimerCase{1, 5}, TimerCase{3, 10}, TimerCase{4, 20},
                                         TimerCase{2, std::nullopt}),
                         [](const testing::TestParamInfo<TimerCase>& param) {
                           return "Seed" + std::to_string(param.param.seed);
                         });

TEST_F(LobbySearchTest, TheComputerButtonStartsOneGameAndPaysOnce) {
  OpenLobby();
  CurrencyManager::AddChips(1000, false);
  Search("ThreePlayersCard", 2);
  driver.Advance(31);
  ASSERT_TRUE(driver.Find("ComputerButton"));
  ASSERT_TRUE(driver.Tap("ComputerButton"));
  driver.Tap("ComputerButton");
  driver.Advance(1);
  EXPECT_EQ(games_, std::vector<std::string>{"ThreeGameScene"});
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), 1000);
  // No substitute was seated: the table plays a computer opponent in the open.
  EXPECT_FALSE(Session().IsBotOpponent());
}

// Outside a room nothing brings the list back but the store that the failed search opened; the
// timer must stop once the list is back.
TEST_F(LobbySearchTest, ClosingTheUnlockPageOfAFailedSearchStopsTheTimerAndShowsTheList) {
  OpenLobby();
  // Speed is not bought and nobody has opened a table of it: the search finds no room.
  Search("SpeedCard", 1);
  driver.Advance(1);
  ASSERT_EQ(Lobby()->State(), State::Joining);
  ASSERT_EQ(Session().PlayerCount(), 0);
  ASSERT_NE(driver.Find("UnlockStoreDialog"), nullptr);
  ASSERT_TRUE(driver.Tap("Close"));
  driver.Advance(0.5);
  EXPECT_FALSE(Lobby()->TimerActive());
  EXPECT_EQ(Lobby()->State(), State::GameList);
  EXPECT_TRUE(driver.Find("SpeedCard"));
  driver.Advance(40);
  EXPECT_TRUE(games_.empty());
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), 200);
}

TEST_F(LobbySearchTest, CancellingInARoomLeavesItThenShowsTheList) {
  OpenLobby();
  Search("RegularCard", 1);
  driver.Advance(1);
  ASSERT_EQ(Session().PlayerCount(), 1);
  ASSERT_TRUE(driver.Tap("CancelButton"));
  EXPECT_EQ(Lobby()->PanelText(), "Disconnecting...");
  driver.Advance(1);
  EXPECT_EQ(Lobby()->State(), State::GameList);
  EXPECT_TRUE(driver.Find("RegularCard"));
  EXPECT_EQ(Session().PlayerCount(), 0);
  EXPECT_EQ(Logged("Online_GameCancelled"), std::vector<std::string>{R"({"type":"Random"})"});
  driver.Advance(40);
  EXPECT_TRUE(games_.empty());
  // A new search starts afresh.
  Search("RegularCard", 1);
  driver.Advance(1);
  EXPECT_EQ(Lobby()->PanelText(), "Waiting for Opponent...");
}

// The balance may fall below the stake after the menu checked it.
TEST_F(LobbySearchTest, AStakeTheChipsNoLongerCoverStartsNothingAndPaysNothing) {
  OpenLobby();
  CurrencyManager::SetChips(150);
  Search("RegularCard", 1);
  driver.Advance(1);
  EXPECT_EQ(Lobby()->State(), State::GameList);
  EXPECT_FALSE(Lobby()->TimerActive());
  EXPECT_EQ(Session().PlayerCount(), 0);
  // The chip page opened instead of a search.
  ASSERT_TRUE(driver.Tap("Close"));
  driver.Advance(1);

  CurrencyManager::SetChips(200);
  Search("RegularCard", 2);
  driver.Advance(31);
  CurrencyManager::SetChips(150);
  ASSERT_TRUE(driver.Tap("ComputerButton"));
  driver.Advance(1);
  EXPECT_TRUE(games_.empty());
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), 150);
  EXPECT_EQ(Lobby()->State(), State::GameList);
}

TEST_F(LobbySearchTest, BackLeavesForTheOnlinePage) {
  OpenLobby();
  ASSERT_TRUE(TapAndSettle("BackButton", 1.5));
  EXPECT_EQ(driver.Runtime().SceneName(), MenuScenes::kMainMenu);
  EXPECT_TRUE(driver.Find("OnlineMenuOptions"));
  EXPECT_FALSE(Session().IsConnected());
}

TEST_F(TwoDeviceLobbyTest, ARandomSearchMeetsAnotherPlayer) {
  RegisterStandIns();
  OpenLobby();
  CurrencyManager::AddChips(500, false);
  ASSERT_TRUE(driver.Tap("RegularCard"));
  driver.Advance(1);
  ASSERT_EQ(Lobby()->PanelText(), "Waiting for Opponent...");
  peer.JoinGame("Regular", true);
  driver.Advance(1);
  EXPECT_EQ(driver.Runtime().SceneName(), "GameScene");
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), 500);
  EXPECT_TRUE(own.IsGameActive());
  EXPECT_TRUE(own.IsServer());
  EXPECT_FALSE(own.IsBotOpponent());
  EXPECT_EQ(own.OpponentName(), "Bo");
  // The online page and the lobby of its bet are each logged once.
  EXPECT_EQ(Logged("Online_ReachedOptions"), std::vector<std::string>{"{}"});
  EXPECT_EQ(Logged("Online_ReachedLobby"), std::vector<std::string>{R"({"betLevel":0})"});
  EXPECT_TRUE(Logged("Online_GameJoined").empty()) << "this device made the room";
}

TEST_F(TwoDeviceLobbyTest, AFriendlyGameMadeHereIsJoinedByItsNameAndCostsNothing) {
  RegisterStandIns();
  OpenLobby("FriendMenuCard");
  ASSERT_TRUE(TapAndSettle("RegularCreate", 0.3));
  ASSERT_TRUE(driver.Find("FriendsPanel"));
  ASSERT_TRUE(driver.Tap("ConfirmButton"));
  driver.Advance(1);
  ASSERT_EQ(Lobby()->PanelText(), "Waiting for Opponent...");
  // The friend types the name in other letter case.
  std::string typed = own.FriendlyGameName();
  for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  peer.JoinFriendlyGame(typed);
  driver.Advance(4);
  EXPECT_EQ(driver.Runtime().SceneName(), "GameScene");
  EXPECT_EQ(CurrencyManager::CurrentChipsBalance(), 200);
  EXPECT_EQ(GameAccessLayer::GetCurrentGame(), GameType::Online);
}

TEST_F(TwoDeviceLobbyTest, JoiningAFriendsGameTakesItsMode) {
  RegisterStandIns();
  OpenLobby("FriendMenuCard");
  peer.CreateFriendlyGame("ThreePlayers", "Pat's table");
  driver.Advance(4);
  ASSERT_EQ(peer.PlayerCount(), 1);
  ASSERT_TRUE(TapAndSettle("OnlineJoinMenuCard", 0.3));
  auto* confirm = driver.Find("ConfirmButton")->GetComponent<Engine::Button>();
  EXPECT_FALSE(confirm->Interactable());
  ASSERT_TRUE(driver.Tap("GameNameField"));
  driver.Type("PAT'S TABLE");
  driver.Press(Engine::Key::Return);
  driver.Advance(1);
  EXPECT_EQ(driver.Runtime().SceneName(), "ThreeGameScene");
  EXPECT_EQ(GameAccessLayer::GetCurrentGameMode(), GameMode::ThreePlayers);
  EXPECT_FALSE(own.IsServer());
  EXPECT_EQ(Logged("Online_GameJoined"), std::vector<std::string>{R"({"type":"Friend"})"});
}

TEST_F(TwoDeviceLobbyTest, ANameNoGameHasEndsAfterItsRetriesAndCancelShowsTheList) {
  RegisterStandIns();
  OpenLobby("FriendMenuCard");
  ASSERT_TRUE(TapAndSettle("OnlineJoinMenuCard", 0.3));
  ASSERT_TRUE(driver.Tap("GameNameField"));
  driver.Type("nobody");
  ASSERT_TRUE(driver.Tap("ConfirmButton"));
  driver.Advance(16);
  EXPECT_EQ(Lobby()->PanelText(), "Match not Found, Game does not exist. Try again.");
  // Logged once, when no retry is left.
  EXPECT_EQ(Logged("Online_JoinFailed"), std::vector<std::string>{R"({"returnCode":5})"});
  ASSERT_TRUE(driver.Tap("CancelButton"));
  driver.Advance(0.5);
  EXPECT_EQ(Lobby()->State(), State::GameList);
  EXPECT_TRUE(driver.Find("OnlineJoinMenuCard"));
}

}  // namespace
}  // namespace MenusTesting
