// The online session's searches, rooms and disconnects, with two devices in one process.
#include "online/network_manager.h"

#include "online/friendly_room_name.h"
#include "online/online_fixture.h"
#include "platform/services/room_client_base.h"

namespace {

using Lines = std::vector<std::string>;

class SessionTest : public OnlineTest {
 protected:
  // Two devices in one random room of `variant`; the first created it and hosts.
  std::pair<Device*, Device*> Match(const std::string& variant = "Regular") {
    Device& ann = !devices_.empty() ? devices_[0] : AddDevice("Ann");
    Device& bo = devices_.size() > 1 ? devices_[1] : AddDevice("Bo");
    ann->JoinGame(variant, true);
    EXPECT_TRUE(RunUntilSeen(ann, "created"));
    bo->JoinGame(variant, true);
    EXPECT_TRUE(RunUntilSeen(bo, "ready"));
    EXPECT_TRUE(RunUntilSeen(ann, "ready"));
    return {&ann, &bo};
  }
};

TEST_P(SessionTest, RandomSearchConnectsCreatesAndMeets) {
  auto [ann, bo] = Match("Speed");
  EXPECT_EQ(ann->log.Take(), (Lines{"variant Speed", "created", "ready"}));
  EXPECT_EQ(bo->log.Take(), (Lines{"variant Speed", "joined", "ready"}));
  EXPECT_TRUE(ann->session->IsServer());
  EXPECT_FALSE(bo->session->IsServer());
  EXPECT_TRUE(ann->session->IsGameActive() && bo->session->IsGameActive());
  EXPECT_EQ(ann->session->OpponentName(), "Bo");
  EXPECT_EQ(bo->session->OpponentName(), "Ann");
  EXPECT_FALSE(ann->session->IsConnecting());

  // The table that is left leaves the room; both sides end on a disconnect.
  bo->session->LeaveGame();
  ASSERT_TRUE(RunUntilSeen(*bo, "lost"));
  ASSERT_TRUE(RunUntilSeen(*ann, "lost"));
  EXPECT_EQ(bo->log.Take(), (Lines{"stopped", "lost"}));
  EXPECT_EQ(ann->log.Take(), (Lines{"opponent left", "lost"}));
  EXPECT_FALSE(ann->session->IsGameActive() || ann->session->IsConnected());

  // So the next search meets again, the roles as the rooms give them.
  bo->session->JoinGame("Regular", true);
  ASSERT_TRUE(RunUntilSeen(*bo, "created"));
  ann->session->JoinGame("Regular", true);
  ASSERT_TRUE(RunUntilSeen(*ann, "ready"));
  ASSERT_TRUE(RunUntilSeen(*bo, "ready"));
  EXPECT_TRUE(bo->session->IsServer());
}

TEST_P(SessionTest, ANewSearchOutgrowsTheRoomOfTheLastMatch) {
  auto [ann, bo] = Match();
  ann->log.Take();
  bo->log.Take();
  // Nobody left after the game: each device's next search ends the old room first, and the
  // end of the old connection fails neither search.
  ann->session->JoinGame("DealerGambit", true);
  ASSERT_TRUE(RunUntilSeen(*ann, "created"));
  EXPECT_EQ(ann->log.Take(), (Lines{"variant DealerGambit", "created"}));
  ASSERT_TRUE(RunUntilSeen(*bo, "lost"));
  EXPECT_EQ(bo->log.Take(), (Lines{"opponent left", "lost"}));

  // A search begun while the room is being left waits for that, too.
  bo->session->JoinGame("DealerGambit", true);
  ASSERT_TRUE(RunUntilSeen(*bo, "ready"));
  EXPECT_EQ(bo->log.Take(), (Lines{"variant DealerGambit", "joined", "ready"}));
  bo->session->LeaveGame();
  bo->session->JoinGame("DealerGambit", true);
  // Whether ann's room is still open then depends on who is faster.
  ASSERT_TRUE(RunUntil([&] { return bo->log.Saw("created") || bo->log.Saw("joined"); }));
  EXPECT_EQ(bo->log.lines.front(), "variant DealerGambit");
  EXPECT_FALSE(bo->log.Saw("join failed") || bo->log.Saw("lost"));
}

TEST_P(SessionTest, FriendlyNamesMeetWhateverTheirCase) {
  Device& ann = AddDevice("Ann");
  Device& bo = AddDevice("Bo");
  ann->CreateFriendlyGame("ThreePlayers", "Zoë-12");
  // Not connected yet: the creation waits for the connection, and is tried every 3 s.
  ASSERT_TRUE(RunUntil([&] { return ann->IsConnected(); }));
  Advance(NetworkManager::kFriendlyRetrySeconds);
  ASSERT_TRUE(RunUntilSeen(ann, "created"));
  EXPECT_TRUE(ann->CreatedFriendlyGame());
  EXPECT_EQ(ann->FriendlyGameName(), "Zoë-12");

  bo->JoinFriendlyGame("zOË-12");
  ASSERT_TRUE(RunUntil([&] { return bo->IsConnected(); }));
  Advance(NetworkManager::kFriendlyRetrySeconds);
  ASSERT_TRUE(RunUntilSeen(bo, "ready"));
  ASSERT_TRUE(RunUntilSeen(ann, "ready"));
  EXPECT_EQ(bo.log.Take(), (Lines{"variant ThreePlayers", "joined", "ready"}));
  EXPECT_TRUE(bo->IsFriendlyGame() && !bo->CreatedFriendlyGame());

  // A second creation under the same name is refused with the service's message.
  Device& cy = AddDevice("Cy");
  cy->Connect();
  ASSERT_TRUE(RunUntil([&] { return cy->IsConnected(); }));
  cy->CreateFriendlyGame("Regular", "ZOË-12");
  ASSERT_TRUE(RunUntil([&] { return !cy.log.lines.empty(); }));
  EXPECT_EQ(cy.log.Take(), (Lines{"creation failed a room of that name exists"}));
}

TEST_P(SessionTest, AFriendlyNameWithoutARoomFailsAfterFiveTries) {
  Device& ann = AddDevice("Ann");
  ann->Connect();
  ASSERT_TRUE(RunUntil([&] { return ann->IsConnected(); }));
  ann->JoinFriendlyGame("nobody");
  for (int retry = 0; retry < NetworkManager::kFriendlyJoinRetries; ++retry) {
    Settle();
    EXPECT_TRUE(ann.log.lines.empty()) << "after try " << retry + 1;
    Advance(NetworkManager::kFriendlyRetrySeconds);
  }
  ASSERT_TRUE(RunUntilSeen(ann, "join failed"));
  EXPECT_EQ(ann.log.Take(), (Lines{"join failed"}));
  EXPECT_TRUE(ann->IsConnected());
}

INSTANTIATE_TEST_SUITE_P(Rooms, SessionTest, testing::Values("local", "server"),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return param.param;
                         });

// The paths that need no second device run on the in-process host alone.
class SessionAloneTest : public OnlineTest {};

TEST_P(SessionAloneTest, ModesThatMayNotBeCreatedJoinOnlyAnOpenRoom) {
  Device& ann = AddDevice("Ann");
  ann->JoinGame("Speed", false);
  ASSERT_TRUE(RunUntilSeen(ann, "join failed"));
  EXPECT_EQ(ann.log.Take(), (Lines{"join failed"}));
  EXPECT_FALSE(ann->IsSearchingForMatch());

  Device& bo = AddDevice("Bo");
  bo->JoinGame("Speed", true);
  ASSERT_TRUE(RunUntilSeen(bo, "created"));
  ann->JoinGame("Speed", false);
  ASSERT_TRUE(RunUntilSeen(ann, "ready"));
}

TEST_P(SessionAloneTest, CancelLeaveDisconnectAndANewSearchEndTheDelayedSteps) {
  Device& ann = AddDevice("Ann");
  Device& bo = AddDevice("Bo");
  bo->CreateFriendlyGame("Regular", "table");
  ASSERT_TRUE(RunUntil([&] { return bo->IsConnected(); }));
  Advance(NetworkManager::kFriendlyRetrySeconds);
  ASSERT_TRUE(RunUntilSeen(bo, "created"));

  using Ending = std::function<void(NetworkManager&)>;
  const std::vector<std::pair<std::string, Ending>> endings = {
      {"cancel", [](NetworkManager& s) { s.CancelGame(); }},
      {"leave", [](NetworkManager& s) { s.LeaveGame(); }},
      {"disconnect", [](NetworkManager& s) { s.Disconnect(); }},
      {"new search", [](NetworkManager& s) { s.JoinGame("Speed", false); }},
  };
  for (const auto& [name, end] : endings) {
    for (bool creating : {false, true}) {
      ann->Disconnect();
      Settle();
      ann.log.Take();
      if (creating) {
        ann->CreateFriendlyGame("Regular", "elsewhere");
      } else {
        ann->JoinFriendlyGame("table");  // bo's room: the join would succeed
      }
      end(*ann.session);
      for (int i = 0; i < 4; ++i) Advance(NetworkManager::kFriendlyRetrySeconds);
      Settle();
      EXPECT_FALSE(ann.log.Saw("joined") || ann.log.Saw("created")) << name << creating;
      EXPECT_NE(ann.client->CurrentState(), Engine::RoomClient::State::InRoom) << name;
    }
  }
  EXPECT_EQ(bo.log.Take(), (Lines{"variant Regular", "created"}));
}

// A room client whose connection fails before anything is sent.
class RefusingClient final : public Engine::RoomClientBase {
 protected:
  bool OpenTransport(std::uint64_t) override { return false; }
  void SendText(std::string) override {}
  void CloseTransport() override {}
};

TEST_P(SessionAloneTest, AConnectionRefusedAtOnceClearsConnecting) {
  devices_.emplace_back(std::make_unique<RefusingClient>(), clock_, random_, "Ann");
  Device& ann = devices_.back();
  ann->Connect();
  EXPECT_FALSE(ann->IsConnecting());
  ann->JoinGame("Regular", true);
  EXPECT_EQ(ann.log.Take(), (Lines{"join failed"}));
  EXPECT_FALSE(ann->IsConnecting() || ann->IsSearchingForMatch());
  // A friendly search waiting for that connection fails as well, rather than for ever.
  ann->JoinFriendlyGame("table");
  EXPECT_EQ(ann.log.Take(), (Lines{"join failed"}));
}

TEST_P(SessionAloneTest, ARoomOfAnUnknownVariantIsLeft) {
  Device& ann = AddDevice("Ann");
  auto stranger = world_->MakeClient();
  Engine::ConnectSettings settings{.gameVersion = "1", .nickname = "Eve"};
  ASSERT_TRUE(stranger->Connect(settings));
  ASSERT_TRUE(PollUntil({stranger.get()}, [&] { return stranger->InLobby(); }));
  Engine::RoomOptions options;
  options.visible = false;
  options.properties = {{"variant", "Persian"}};
  ASSERT_TRUE(stranger->CreateRoom(std::string("TRAP"), options));
  ASSERT_TRUE(PollUntil({stranger.get()}, [&] { return stranger->PlayerCount() == 1; }));

  ann->JoinFriendlyGame("trap");
  ASSERT_TRUE(RunUntil([&] { return ann->IsConnected(); }));
  Advance(NetworkManager::kFriendlyRetrySeconds);
  ASSERT_TRUE(RunUntil([&] {
    stranger->Poll();
    return ann.log.Saw("lost");
  }));
  EXPECT_EQ(ann.log.Take(), (Lines{"join failed", "lost"}));
  EXPECT_FALSE(ann->IsGameActive());
}

TEST_P(SessionAloneTest, DisconnectsSubstitutesAndNames) {
  Device& ann = AddDevice("Ann");
  // Not connected at all: the disconnect is reported before LeaveGame returns.
  ann->LeaveGame();
  EXPECT_EQ(ann.log.Take(), (Lines{"lost"}));

  ann->JoinGame("Regular", true);
  ASSERT_TRUE(RunUntilSeen(ann, "created"));
  EXPECT_EQ(ann->OpponentName(), "Opponent");
  ann->CreateBotOpponent();
  const std::string name = ann->OpponentName();
  EXPECT_TRUE(ann->IsBotOpponent());
  ASSERT_EQ(name.substr(0, 5), "Guest");
  const int number = std::stoi(name.substr(5));
  EXPECT_GE(number, 10000);
  EXPECT_LE(number, 20000);

  ann->JoinGame("Regular", true);  // the next search forgets the substitute
  EXPECT_FALSE(ann->IsBotOpponent());
  EXPECT_EQ(ann->OpponentName(), "Opponent");
  ASSERT_TRUE(RunUntil([&] { return ann.log.lines.size() == 4; }));
  EXPECT_EQ(ann.log.Take(), (Lines{"variant Regular", "created", "variant Regular", "created"}));

  // A lost connection while a search waits for it fails the search first.
  ann->Disconnect();
  ASSERT_TRUE(RunUntilSeen(ann, "lost"));
  ann.log.Take();
  ann->JoinGame("Regular", true);
  EXPECT_TRUE(ann->IsSearchingForMatch());
  ann.client->Disconnect();  // as if the link broke
  ASSERT_TRUE(RunUntilSeen(ann, "lost"));
  EXPECT_EQ(ann.log.Take(), (Lines{"join failed", "lost"}));

  ann->ApplicationPaused();
  EXPECT_TRUE(ann->UserBackgrounded());
  ann->JoinGame("Regular", true);
  EXPECT_FALSE(ann->UserBackgrounded());
}

INSTANTIATE_TEST_SUITE_P(Rooms, SessionAloneTest, testing::Values("local"),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return param.param;
                         });

TEST(FriendlyRoomName, UpperCasesEveryLetterAlike) {
  EXPECT_EQ(FriendlyRoomName("ann-12"), "ANN-12");
  EXPECT_EQ(FriendlyRoomName("zoë straße"), FriendlyRoomName("ZOË STRAßE"));
  EXPECT_EQ(FriendlyRoomName("zoë"), "ZOË");
}

}  // namespace
