// The client's half of the protocol against a server that says odd things, and the server URLs
// that the WebSocket client takes.
#include "platform/services/room_client_base.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/services/room_protocol.h"
#include "platform/services/websocket_room_client.h"

namespace {

using Engine::RoomClient;

// A transport that the test speaks for.
class ScriptedClient final : public Engine::RoomClientBase {
 public:
  // Speaks as the server on the latest connection. The client acts on the text in its next Poll,
  // so several messages can be queued first.
  void Say(const std::string& text) { TransportMessage(connection_, text); }
  void Lose(Engine::DisconnectCause cause) { TransportClosed(connection_, cause); }
  std::vector<std::string> sent;

 protected:
  // Keeps the connection number, which has to accompany each later report, and reports success at
  // once. Connect therefore returns with the opening already noted, and the next Poll can send the
  // hello.
  bool OpenTransport(std::uint64_t connection) override {
    connection_ = connection;
    TransportOpened(connection);
    return true;
  }
  void SendText(std::string text) override { sent.push_back(std::move(text)); }
  // Does nothing, so a test can go on speaking on a connection that the client has closed and
  // check that it is not heard.
  void CloseTransport() override {}

 private:
  std::uint64_t connection_ = 0;
};

Engine::ConnectSettings Settings() {
  Engine::ConnectSettings settings;
  settings.gameVersion = "1";
  settings.nickname = "Ann";
  return settings;
}

// The server's answer to a join: the local player is actor 2 and actor 1 is the master, so the two
// roles cannot be confused in the checks.
constexpr const char* kJoined =
    R"({"op":"joined","room":"R","actor":2,"master":1,"maxPlayers":2,"properties":{},)"
    R"("players":[{"actor":1,"nickname":"Bo"},{"actor":2,"nickname":"Ann"}]})";

class ScriptedClientTest : public testing::Test {
 protected:
  // Walks the client through the whole handshake: connect, hello, welcome, join, joined. The order
  // matters, since the client ignores a message that does not fit its state. An ASSERT in here
  // ends only this helper, not the test that called it.
  void InRoom() {
    // Lets a test that has already connected continue on that same connection.
    if (client.CurrentState() == RoomClient::State::Disconnected) {
      ASSERT_TRUE(client.Connect(Settings()));
    }
    client.Poll();
    ASSERT_EQ(client.sent.size(), 1u);  // the hello
    client.Say(R"({"op":"welcome"})");
    client.Poll();
    ASSERT_TRUE(client.InLobby());
    ASSERT_TRUE(client.JoinRoom("R"));
    // Accepted only because JoinRoom was called first; the same text before any request is
    // ignored, as the next test shows.
    client.Say(kJoined);
    client.Poll();
    ASSERT_EQ(client.CurrentState(), RoomClient::State::InRoom);
  }

  ScriptedClient client;
};

TEST_F(ScriptedClientTest, IgnoresWhatTheServerSaysOutOfTurnOrOutsideTheProtocol) {
  int events = 0;
  int left = 0;
  auto onEvent = client.EventReceived.Subscribe(
      [&](std::uint8_t, int, const Engine::EventContent&) { ++events; });
  auto onLeft = client.PlayerLeft.Subscribe([&](const Engine::RoomPlayer&) { ++left; });
  ASSERT_TRUE(client.Connect(Settings()));
  client.Say(kJoined);  // before any welcome or request
  client.Poll();
  // Had the early message been believed, the client would now be in a room it never asked for.
  EXPECT_EQ(client.CurrentState(), RoomClient::State::Connecting);

  InRoom();
  for (const char* odd :
       {"", "[]", "{}", R"({"op":"welcome"})", R"({"op":"left"})",
        R"({"op":"event","code":300,"sender":1,"content":{}})",
        R"({"op":"event","code":1,"sender":1,"content":{"n":4294967296}})",
        R"({"op":"event","code":1,"sender":1,"content":{"n":[1]}})",
        R"({"op":"event","code":1,"sender":1})", R"({"op":"playerLeft","actor":7,"master":7})",
        R"({"op":"joinFailed","code":99})", R"({"op":"error","code":1,"message":"x"})"}) {
    // Each text is out of turn or breaks a rule. Code 300 does not fit the 8-bit event code,
    // 4294967296 is 2 to the 32nd and does not fit 32 bits, a list is no valid content value, and
    // actor 7 is not in the room.
    client.Say(odd);
  }
  client.Poll();
  EXPECT_EQ(client.CurrentState(), RoomClient::State::InRoom);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(left, 0);
  // The departure of the unknown actor 7 also named 7 as master; dropping the message whole leaves
  // actor 1 in place.
  EXPECT_EQ(client.CurrentRoom()->masterActor, 1);
  EXPECT_EQ(client.LocalActor(), 2);

  // A correct event, with a text and a negative number, still gets through. Without this, a client
  // that had stopped listening would pass the checks above.
  client.Say(R"({"op":"event","code":7,"sender":1,"content":{"Card":"0J","n":-5}})");
  client.Poll();
  EXPECT_EQ(events, 1);
}

TEST_F(ScriptedClientTest, ALostConnectionForgetsTheRoomAndDropsWhatCameAfter) {
  InRoom();
  std::vector<std::string> seen;
  auto onLost = client.Disconnected.Subscribe([&](Engine::DisconnectCause cause) {
    seen.push_back(cause == Engine::DisconnectCause::ConnectionLost ? "lost" : "other");
  });
  auto onEvent = client.EventReceived.Subscribe(
      [&](std::uint8_t, int, const Engine::EventContent&) { seen.push_back("event"); });
  // The loss and the event are both queued before one Poll, so the order of handling decides: once
  // the loss is handled, the event is dropped.
  client.Lose(Engine::DisconnectCause::ConnectionLost);
  client.Say(R"({"op":"event","code":1,"sender":1,"content":{}})");
  client.Poll();
  EXPECT_EQ(seen, (std::vector<std::string>{"lost"}));
  // Room, players and master role have to be cleared together, or the game would see parts of a
  // room it has left.
  EXPECT_FALSE(client.CurrentRoom().has_value());
  EXPECT_EQ(client.PlayerCount(), 0);
  EXPECT_FALSE(client.IsMasterClient());
}

TEST_F(ScriptedClientTest, DisconnectAnswersInTheNextPollAndNothingOfTheOldConnectionFollows) {
  InRoom();
  // Arrives before Disconnect but is not polled yet, so the request has to discard what is already
  // waiting.
  client.Say(R"({"op":"event","code":1,"sender":1,"content":{}})");
  int events = 0;
  int disconnects = 0;
  auto onEvent = client.EventReceived.Subscribe(
      [&](std::uint8_t, int, const Engine::EventContent&) { ++events; });
  auto onDisconnect = client.Disconnected.Subscribe([&](Engine::DisconnectCause cause) {
    EXPECT_EQ(cause, Engine::DisconnectCause::ClientRequest);
    ++disconnects;
  });
  ASSERT_TRUE(client.Disconnect());
  // Disconnect does not call subscribers itself, so code that calls it is not re-entered; the
  // notice comes from the next Poll.
  EXPECT_EQ(disconnects, 0);
  client.Poll();
  EXPECT_EQ(disconnects, 1);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(client.CurrentState(), RoomClient::State::Disconnected);
}

TEST_F(ScriptedClientTest, ANicknameOverTheBoundIsCutAtAWholeCharacter) {
  Engine::ConnectSettings settings = Settings();
  settings.nickname = "A";
  // The bound is 64 bytes, not characters: 1 + 30 * 2 = 61, the first euro sign makes exactly 64,
  // and the second would make 67.
  for (int i = 0; i < 30; ++i) settings.nickname += "\u00e9";  // two bytes each: 61 in all
  settings.nickname += "\u20ac\u20ac";                         // three bytes each: 67 in all
  ASSERT_TRUE(client.Connect(settings));
  client.Poll();
  ASSERT_EQ(client.sent.size(), 1u);
  const auto hello = nlohmann::json::parse(client.sent.front());
  const std::string sent = hello.at("nickname").get<std::string>();
  EXPECT_EQ(sent, settings.nickname.substr(0, 64));  // the second euro sign does not fit
  EXPECT_EQ(sent.size(), 64u);

  // 63 + 2 = 65 bytes. A cut at 64 would leave half a character and thus invalid UTF-8, so the
  // result stops at 63.
  settings.nickname = std::string(63, 'a') + "\u00e9";  // the last character would be split
  EXPECT_EQ(Engine::RoomProtocol::NicknameToFit(settings.nickname), std::string(63, 'a'));
}

TEST(WebSocketRoomClientTest, TakesOnlyHttpAndHttpsUrls) {
  // A port, a path, a trailing slash and an IPv6 address in brackets are all allowed.
  for (const char* good : {"http://127.0.0.1:7341", "https://rooms.example.com",
                           "http://[::1]:8080/", "https://example.com:443/tallowen"}) {
    EXPECT_NE(Engine::WebSocketRoomClient::Create(good), nullptr) << good;
  }
  // Besides wrong or absent schemes, these have no host, a port above 65535 or not a number, a
  // space, a user name, or a query.
  for (const char* bad : {"", "127.0.0.1:7341", "ws://example.com", "ftp://example.com", "http://",
                          "http://host:99999", "http://host:port", "http://a b", "http://user@host",
                          "https://example.com?x=1"}) {
    EXPECT_EQ(Engine::WebSocketRoomClient::Create(bad), nullptr) << bad;
  }
}

}  // namespace
