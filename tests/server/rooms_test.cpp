// The room service's behaviour as the game sees it, through both clients: in-process and over a
// WebSocket to a server on loopback.
#include <gtest/gtest.h>

#include <deque>

#include "server/room_fixture.h"
#include "server/room_world.h"

namespace {

using Engine::EventContent;
using Engine::RoomClient;
using Engine::RoomOptions;

// The search that matches RandomRoom("Regular").
const std::map<std::string, std::string> kRegular = {{"variant", "Regular"}};

// Lists the variant in lobbyProperties as well, since random joins are to choose by it. The size
// is left at its default, which the searches for two players match.
RoomOptions RandomRoom(const std::string& variant) {
  RoomOptions options;
  options.properties = {{"variant", variant}};
  options.lobbyProperties = {"variant"};
  return options;
}

// Hidden, so it is reached by name alone. The variant is still set, because whoever joins reads it
// from the room.
RoomOptions FriendlyRoom(const std::string& variant) {
  RoomOptions options;
  options.visible = false;
  options.properties = {{"variant", variant}};
  return options;
}

Engine::ConnectSettings Settings(const std::string& version, const std::string& nickname) {
  Engine::ConnectSettings settings;
  settings.gameVersion = version;
  settings.nickname = nickname;
  return settings;
}

// Can be moved freely: client and recorder live on the heap and keep their addresses. The arrow
// leads to the client, the dot to the members, as in player->Connect() and player.seen.
struct Player {
  std::unique_ptr<RoomClient> client;
  std::unique_ptr<Recorder> seen;
  RoomClient* operator->() const { return client.get(); }
};

// Runs each test once against the in-process host and once against a server, with the same
// expectations for both. Players added with Add are polled in each Wait from then on, so their
// clients keep up while a test waits for someone else.
class RoomsTest : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "local") {
      world_ = std::make_unique<LocalWorld>();
    } else {
      world_ = std::make_unique<ServerWorld>();
    }
  }

  // The new player is not in polled_ yet; Wait adds it for the duration of the call, and Add makes
  // that lasting.
  Player Connect(const std::string& nickname, const std::string& version = "1") {
    Player player{world_->MakeClient(), nullptr};
    player.seen = std::make_unique<Recorder>(*player.client);
    EXPECT_TRUE(player->Connect(Settings(version, nickname)));
    EXPECT_TRUE(Wait(player, "connected"));
    return player;
  }

  bool Wait(const Player& player, const std::string& line) {
    // A copy, so that a handler which changes polled_ during a poll does not disturb the loop over
    // it.
    auto clients = polled_;
    if (std::find(clients.begin(), clients.end(), player.client.get()) == clients.end()) {
      clients.push_back(player.client.get());
    }
    return PollUntil(clients, [&] { return player.seen->Saw(line); });
  }

  std::vector<RoomClient*> Clients() const { return polled_; }

  // The reference stays good when more players are added, because push_back on a deque does not
  // move its elements.
  Player& Add(Player player) {
    players_.push_back(std::move(player));
    polled_.push_back(players_.back().client.get());
    return players_.back();
  }

  // Two players in one random room of the Regular variant; the first created it.
  std::pair<Player*, Player*> Pair() {
    Player& ann = Add(Connect("Ann"));
    EXPECT_TRUE(ann->CreateRoom(std::nullopt, RandomRoom("Regular")));
    EXPECT_TRUE(Wait(ann, "joined"));
    Player& bo = Add(Connect("Bo"));
    EXPECT_TRUE(bo->JoinRandomRoom(kRegular, 2));
    EXPECT_TRUE(Wait(bo, "joined"));
    // Waits for the creator's side too, so both know of each other when a test begins.
    EXPECT_TRUE(Wait(ann, "entered 2 Bo"));
    // Counted from the end, so a second call returns the new pair. It relies on no other Regular
    // room having a seat on offer, or the second player might land there.
    return {&players_[players_.size() - 2], &players_.back()};
  }

  // Declared first and so destroyed last, after the clients that came from it.
  std::unique_ptr<RoomWorld> world_;
  std::deque<Player> players_;
  std::vector<RoomClient*> polled_;
};

TEST_P(RoomsTest, RandomJoinMeetsOnlyTheSameVariantAndRelaysEventsInOrder) {
  Player& ann = Add(Connect("Ann"));
  ASSERT_TRUE(ann->JoinRandomRoom(kRegular, 2));
  ASSERT_TRUE(Wait(ann, "random failed 3"));  // nothing open yet
  ASSERT_TRUE(ann->CreateRoom(std::nullopt, RandomRoom("Regular")));
  ASSERT_TRUE(Wait(ann, "joined"));
  EXPECT_TRUE(ann->IsMasterClient());
  EXPECT_EQ(ann->PlayerCount(), 1);

  Player& cy = Add(Connect("Cy"));
  // Ann's room is open by now, so this search fails for its variant and the next one for its size
  // alone.
  ASSERT_TRUE(cy->JoinRandomRoom({{"variant", "Speed"}}, 2));
  ASSERT_TRUE(Wait(cy, "random failed 3"));
  ASSERT_TRUE(cy->JoinRandomRoom(kRegular, 3));  // another size of room
  ASSERT_TRUE(Wait(cy, "random failed 3"));

  Player& bo = Add(Connect("Bo"));
  ASSERT_TRUE(bo->JoinRandomRoom(kRegular, 2));
  ASSERT_TRUE(Wait(bo, "joined"));
  ASSERT_TRUE(Wait(ann, "entered 2 Bo"));
  EXPECT_FALSE(bo->IsMasterClient());
  EXPECT_EQ(bo->PlayerCount(), 2);
  EXPECT_EQ(bo->CurrentRoom()->properties.at("variant"), "Regular");
  // Players are listed with the creator first.
  EXPECT_EQ(bo->CurrentRoom()->players[0].nickname, "Ann");

  // The room is full now: the next random search finds nothing.
  ASSERT_TRUE(cy->JoinRandomRoom(kRegular, 2));
  ASSERT_TRUE(Wait(cy, "random failed 3"));

  constexpr int kEvents = 30;  // within the server's burst
  for (int i = 0; i < kEvents; ++i) {
    ASSERT_TRUE(ann->RaiseEvent(4, {{"n", i}, {"Player", "One"}, {"cards", "7H(0J),7S"}}));
  }
  ASSERT_TRUE(bo->RaiseEvent(6, {}));
  ASSERT_TRUE(PollUntil(Clients(), [&] {
    // Asks for exact counts, so an event too many would let the wait run out instead of passing.
    return bo.seen->events.size() == kEvents && ann.seen->events.size() == 1;
  }));
  for (int i = 0; i < kEvents; ++i) {
    const auto& event = bo.seen->events[static_cast<std::size_t>(i)];
    EXPECT_EQ(event.code, 4);
    EXPECT_EQ(event.sender, 1);
    // Numbers stay numbers and text stays text on both ways to the other client.
    EXPECT_EQ(event.content, (EventContent{{"n", i}, {"Player", "One"}, {"cards", "7H(0J),7S"}}));
  }
  EXPECT_EQ(ann.seen->events[0].sender, 2);
  EXPECT_EQ(ann.seen->events[0].code, 6);
  // Cy is connected but in no room, so nothing may reach her.
  EXPECT_TRUE(cy.seen->events.empty());
}

TEST_P(RoomsTest, NamedRoomsAreHiddenFromRandomJoinsAndRefuseWhenFull) {
  Player& ann = Add(Connect("Ann"));
  ASSERT_TRUE(ann->CreateRoom("FRIENDS", FriendlyRoom("Speed")));
  ASSERT_TRUE(Wait(ann, "joined"));
  EXPECT_EQ(ann->CurrentRoom()->name, "FRIENDS");

  Player& bo = Add(Connect("Bo"));
  // The variant and size would fit; the room is passed over only because it is hidden.
  ASSERT_TRUE(bo->JoinRandomRoom({{"variant", "Speed"}}, 2));
  ASSERT_TRUE(Wait(bo, "random failed 3"));
  ASSERT_TRUE(bo->JoinRoom("NOBODY"));
  // Code 5 is for a name that no room has, against 4 below for a full room and 6 for a name
  // already taken.
  ASSERT_TRUE(Wait(bo, "join failed 5"));
  ASSERT_TRUE(bo->JoinRoom("FRIENDS"));
  ASSERT_TRUE(Wait(bo, "joined"));
  EXPECT_EQ(bo->CurrentRoom()->properties.at("variant"), "Speed");

  Player& cy = Add(Connect("Cy"));
  ASSERT_TRUE(cy->JoinRoom("FRIENDS"));
  ASSERT_TRUE(Wait(cy, "join failed 4"));
  ASSERT_TRUE(cy->CreateRoom("FRIENDS", FriendlyRoom("Regular")));
  ASSERT_TRUE(Wait(cy, "create failed 6"));
  // A refusal leaves the client in the lobby, ready for another request.
  EXPECT_TRUE(cy->InLobby());

  // Another game version has rooms of its own.
  Player& dee = Add(Connect("Dee", "2"));
  // The name exists under version "1", yet the answer is the same as for an unknown room.
  ASSERT_TRUE(dee->JoinRoom("FRIENDS"));
  ASSERT_TRUE(Wait(dee, "join failed 5"));
}

TEST_P(RoomsTest, LeavingAndDisconnectingAreSeenByTheOtherAndPassTheMaster) {
  // Both names are pointers to Player, so (*bo)-> goes through the player to its client.
  auto [ann, bo] = Pair();
  ASSERT_TRUE((*bo)->LeaveRoom());
  ASSERT_TRUE(Wait(*bo, "left"));
  // Actor numbers follow the order of joining: the creator is 1, Bo is 2.
  ASSERT_TRUE(Wait(*ann, "player left 2"));
  EXPECT_TRUE((*bo)->InLobby());
  EXPECT_EQ((*ann)->PlayerCount(), 1);

  // The game under way keeps its freed seat empty.
  ASSERT_TRUE((*bo)->JoinRandomRoom(kRegular, 2));
  ASSERT_TRUE(Wait(*bo, "random failed 3"));

  // The first Ann still sits alone in her room. As its freed seat is not offered, the new Bo joins
  // the new room and not hers.
  auto [cy, dee] = Pair();
  ASSERT_TRUE((*cy)->Disconnect());
  // Refused before any poll: the first call already counts, although its report is still to come.
  EXPECT_FALSE((*cy)->Disconnect());
  ASSERT_TRUE(Wait(*cy, "disconnected ClientRequest"));
  ASSERT_TRUE(Wait(*dee, "player left 1"));
  EXPECT_TRUE((*dee)->IsMasterClient());
  EXPECT_EQ((*cy)->CurrentState(), RoomClient::State::Disconnected);
  EXPECT_FALSE((*cy)->CurrentRoom().has_value());
}

TEST_P(RoomsTest, OperationsOutOfPlaceAreRefusedAtOnce) {
  auto client = world_->MakeClient();
  // The calls in this test are judged by their return value, with no poll in between. This client
  // has never connected.
  EXPECT_FALSE(client->JoinRandomRoom(kRegular, 2));
  EXPECT_FALSE(client->Disconnect());
  EXPECT_FALSE(client->Connect(Settings("", "Ann")));
  // Besides an empty version, one of 33 characters is refused.
  EXPECT_FALSE(client->Connect(Settings(std::string(33, '1'), "Ann")));

  Player& ann = Add(Connect("Ann"));
  // From here on the client is in the lobby: connecting again, sending and leaving have no place
  // there.
  EXPECT_FALSE(ann->Connect(Settings("1", "Ann")));
  EXPECT_FALSE(ann->RaiseEvent(1, {}));
  EXPECT_FALSE(ann->LeaveRoom());
  EXPECT_FALSE(ann->JoinRoom(""));
  EXPECT_FALSE(ann->JoinRoom(std::string(65, 'N')));
  RoomOptions tooMany = RandomRoom("Regular");
  tooMany.maxPlayers = 9;
  EXPECT_FALSE(ann->CreateRoom(std::nullopt, tooMany));
  // A room for one is as much out of range as the nine above.
  EXPECT_FALSE(ann->JoinRandomRoom(kRegular, 1));

  ASSERT_TRUE(ann->CreateRoom(std::nullopt, RandomRoom("Regular")));
  EXPECT_FALSE(ann->JoinRoom("OTHER"));  // a request is on its way
  ASSERT_TRUE(Wait(ann, "joined"));
  EXPECT_FALSE(ann->CreateRoom(std::nullopt, RandomRoom("Regular")));
  // The pair brackets the size limit: 20,000 characters are refused by the client itself, 8,000
  // pass.
  EXPECT_FALSE(ann->RaiseEvent(1, {{"Deck", std::string(20'000, 'x')}}));
  EXPECT_TRUE(ann->RaiseEvent(1, {{"Deck", std::string(8'000, 'x')}}));
}

TEST_P(RoomsTest, AFloodingClientIsDroppedAndItsRoomMateToldOfIt) {
  auto [ann, bo] = Pair();
  // Nothing is polled between the calls, so the events go out as one burst, well beyond what the
  // server allows. Return values are ignored, since calls may be refused once the client is
  // dropped.
  for (int i = 0; i < 100; ++i) (*ann)->RaiseEvent(2, {{"n", i}});
  ASSERT_TRUE(Wait(*ann, "disconnected Dropped"));
  ASSERT_TRUE(Wait(*bo, "player left 1"));
  // What did arrive came in order.
  for (std::size_t i = 0; i < (*bo).seen->events.size(); ++i) {
    // Each number equals its index, so what Bo received is an unbroken run from 0 with nothing
    // skipped or doubled.
    EXPECT_EQ((*bo).seen->events[i].content.at("n"), Engine::EventValue(static_cast<int>(i)));
  }
  // The drop has to cut the flood short, not merely follow it.
  EXPECT_LT((*bo).seen->events.size(), 100u);
}

TEST_P(RoomsTest, AHandlerMayDisconnectOrDestroyTheClientMidPoll) {
  auto [ann, bo] = Pair();
  for (int i = 0; i < 3; ++i) (*ann)->RaiseEvent(2, {{"n", i}});
  int seen = 0;
  // Taken now, because the handler still needs the address to find the entry in polled_.
  RoomClient* gone = bo->client.get();
  // This subscription outlives the client it was made on, since it ends with the test and the
  // client inside the handler.
  auto stop = (*bo)->EventReceived.Subscribe([&](std::uint8_t, int, const EventContent&) {
    ++seen;
    // Has to be gone from the list before the client is destroyed, or the Wait at the end would
    // poll a dead pointer.
    std::erase(polled_, gone);
    (*bo).seen.reset();
    (*bo).client.reset();
  });
  ASSERT_TRUE(PollUntil({ann->client.get()}, [&] {
    // Bo is polled here and not by PollUntil, whose list would keep his pointer after the handler
    // destroyed him.
    if ((*bo).client) (*bo)->Poll();
    return seen > 0;
  }));
  // Three events were raised, but none may be delivered after the first destroyed the client.
  EXPECT_EQ(seen, 1);
  // Destroying a client without Disconnect still counts as leaving for the others.
  ASSERT_TRUE(Wait(*ann, "player left 2"));
}

// The values double as test name endings, so they must be unique and made of letters, digits or
// underscores. SetUp takes any value but "local" for the server.
INSTANTIATE_TEST_SUITE_P(Clients, RoomsTest, testing::Values("local", "websocket"),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return param.param;
                         });

}  // namespace
