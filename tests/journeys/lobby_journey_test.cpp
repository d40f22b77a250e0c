// The ways out of the online lobby, through a real room server on loopback, taken by taps at the
// moments that once left a player stuck in it: the first moment the lobby shows, and a cancel
// whose leave the server never confirms because the connection drops first.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "journeys/journey_fixture.h"
#include "journeys/server_process.h"
#include "menus/menu_scenes.h"
#include "menus/network_lobby_scene.h"
#include "platform/storage/temporary_folder.h"
#include "support/account_screens.h"

namespace Journeys {
namespace {

using State = NetworkLobbyScene::LobbyState;

// The server outlives the program that the test drives.
struct RoomServer {
  Engine::TemporaryFolder folder;
  std::optional<ServerProcess> server{std::in_place, folder.Path()};
};

class LobbyJourneyTest : protected RoomServer, public JourneyTest {
 protected:
  LobbyJourneyTest() : JourneyTest(WithServer()) {}

  Testing::AppDriver::Options WithServer() {
    Testing::AppDriver::Options options = WholeProgram();
    options.serverUrl = server->Url();
    return options;
  }
  // The online page, its introductions and the lobby's already seen.
  void StartAtOnlinePage() {
    StartProgram();
    MarkIntroductionsSeen();
    RestartProgram();
    ASSERT_TRUE(TapMenuCard("GameTypeMenuCard"));
    ASSERT_TRUE(app_.Find("OnlineMenuOptions"));
  }
  // Taps a stake and runs frames only until the lobby has been built.
  bool OpenLobbyByStake() {
    if (!app_.Tap("Bet0")) return false;
    for (int frame = 0; frame < 600; ++frame) {
      if (app_.Runtime().SceneName() == MenuScenes::kOnlineLobby) return true;
      app_.Frame();
    }
    return false;
  }
  NetworkLobbyScene* Lobby() { return app_.Runtime().FindFirst<NetworkLobbyScene>(); }
  bool PanelShows(const std::string& words) {
    return Testing::WaitFor(
        app_, [&] { return Lobby() && Lobby()->PanelText() == words; }, 10);
  }
};

// A tap on Back before the lobby has run a frame of its own leads back all the same.
TEST_F(LobbyJourneyTest, BackAtTheFirstMomentTheLobbyShowsLeadsBack) {
  StartAtOnlinePage();
  ASSERT_TRUE(OpenLobbyByStake());
  ASSERT_TRUE(app_.Tap("BackButton"));
  app_.Advance(2.0);
  EXPECT_EQ(app_.Runtime().SceneName(), MenuScenes::kMainMenu);
  EXPECT_TRUE(app_.Find("OnlineMenuOptions"));
}

// Cancel in a room waits for the server to confirm the leave; when the connection drops first,
// the list of modes comes back with Back, and a new search can start.
TEST_F(LobbyJourneyTest, ACancelWhoseConnectionDropsBringsTheListBack) {
  StartAtOnlinePage();
  ASSERT_TRUE(OpenLobbyByStake());
  app_.Advance(1.0);
  // The first draws of this seed seat no substitute.
  app_.Runtime().GetRandom().Seed(2);
  ASSERT_TRUE(app_.Tap("RegularCard"));
  ASSERT_TRUE(PanelShows("Waiting for Opponent..."));

  const int port = server->Port();
  server->Pause();
  ASSERT_TRUE(app_.Tap("CancelButton"));
  EXPECT_EQ(Lobby()->PanelText(), "Disconnecting...");
  server->Kill();
  server.reset();
  EXPECT_TRUE(Testing::WaitFor(
      app_, [this] { return Lobby()->State() == State::GameList && app_.Find("RegularCard"); },
      10));
  EXPECT_TRUE(app_.Find("BackButton"));

  // The server back where it was: a new search gets into a room again.
  server.emplace(folder.Path(), port);
  ASSERT_TRUE(app_.Tap("RegularCard"));
  EXPECT_TRUE(PanelShows("Waiting for Opponent..."));
}

}  // namespace
}  // namespace Journeys
