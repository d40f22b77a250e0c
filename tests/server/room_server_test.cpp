// The server's transport on loopback: health, the bounds on connections and clients, TLS and the
// clean stop.
#include "server/room_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "server/raw_client.h"
#include "server/room_fixture.h"
#include "server/room_world.h"
#include "server/test_certificate.h"

namespace {

using Engine::RoomClient;

Engine::ConnectSettings Settings(const std::string& nickname) {
  Engine::ConnectSettings settings;
  settings.gameVersion = "1";
  settings.nickname = nickname;
  return settings;
}

std::string Hello() {
  return R"({"op":"hello","version":"1","nickname":"Raw"})";
}

// A client connected and in the lobby, with what it saw.
struct Connected {
  // Declared before seen, since the recorder is built from *client and is destroyed ahead of it.
  std::unique_ptr<RoomClient> client;
  std::unique_ptr<Recorder> seen;

  explicit Connected(std::unique_ptr<RoomClient> made, const std::string& nickname = "Ann")
      : client(std::move(made)), seen(std::make_unique<Recorder>(*client)) {
    // Returns whether the attempt was begun; how it ended arrives later as a line. The recorder is
    // already subscribed here, so that line can't be missed.
    EXPECT_TRUE(client->Connect(Settings(nickname)));
  }
  bool WaitFor(const std::string& line,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return PollUntil(
        {client.get()}, [&] { return seen->Saw(line); }, limit);
  }
};

TEST(RoomServerTest, AnswersHealthAndNothingElseOverPlainHttp) {
  ServerWorld world;
  Connected ann(world.MakeClient());
  ASSERT_TRUE(ann.WaitFor("connected"));
  auto health = HttpGet(world.Server().Address(), "/health");
  ASSERT_EQ(health.substr(0, 4), "200 ");
  // Drops the "200 " that HttpGet puts before the body.
  auto body = nlohmann::json::parse(health.substr(4));
  EXPECT_EQ(body["status"], "ok");
  // Only Ann counts: the connection that asks for the health is not a client.
  EXPECT_EQ(body["clients"], 1);
  // The path that takes WebSocket handshakes is no page for a plain GET.
  EXPECT_EQ(HttpGet(world.Server().Address(), "/rooms").substr(0, 4), "404 ");
  EXPECT_EQ(HttpGet(world.Server().Address(), "/").substr(0, 4), "404 ");
}

TEST(RoomServerTest, AnOversizedMessageEndsOnlyItsSendersConnection) {
  ServerWorld world;
  RawWebSocket raw(world.Server().Address());
  raw.Send(Hello());
  ASSERT_EQ(nlohmann::json::parse(*raw.Read())["op"], "welcome");
  // The pong proves that the connection worked up to the oversized message, so the close below can
  // only be put down to that.
  raw.Send(R"({"op":"ping"})");
  ASSERT_EQ(nlohmann::json::parse(*raw.Read())["op"], "pong");
  raw.Send(std::string(20'000, ' '));
  EXPECT_FALSE(raw.Read().has_value());
  // 1009 is the WebSocket close code for a message too big to process. The 20,000 spaces are
  // refused for their size, before their content could matter.
  EXPECT_EQ(raw.CloseCode(), 1009);

  Connected ann(world.MakeClient());
  EXPECT_TRUE(ann.WaitFor("connected"));
}

TEST(RoomServerTest, DropsSilentClientsAndUnfinishedHandshakes) {
  Server::ServerSettings settings;
  settings.idleSeconds = 0.3;  // well below the client's keep-alive
  settings.handshakeSeconds = 0.3;
  ServerWorld world(settings);
  // Connects and sends nothing, so its handshake stays unfinished; Ann finishes hers and then
  // falls silent. Each meets a limit of its own.
  RawSocket silent(world.Server().Address());
  Connected ann(world.MakeClient());
  ASSERT_TRUE(ann.WaitFor("connected"));
  EXPECT_TRUE(ann.WaitFor("disconnected Timeout", std::chrono::seconds(5)));
  // The server may have closed this socket during the waits above. The end of file stays readable,
  // so a late look still finds it.
  EXPECT_TRUE(silent.ClosedWithin(5));
}

TEST(RoomServerTest, AClientThatStopsReadingIsDroppedAndItsRoomMateToldOfIt) {
  Server::ServerSettings settings;
  settings.maxQueuedMessages = 8;
  settings.writeStallSeconds = 0.5;
  // Bo floods on purpose below; with the usual rate bound he would be dropped in place of the slow
  // client.
  settings.rateLimit = {100'000, 100'000};
  ServerWorld world(settings);
  RawWebSocket slow(world.Server().Address());
  // Done before the first message, so that little of what the server sends later can wait on this
  // side.
  slow.ShrinkReceiveBuffer();
  slow.Send(Hello());
  slow.Send(R"({"op":"create","name":"SLOW","maxPlayers":2})");
  // Takes the answers to hello and create. From here on nothing reads from this connection.
  ASSERT_TRUE(slow.Read().has_value());
  ASSERT_TRUE(slow.Read().has_value());

  Connected bo(world.MakeClient(), "Bo");
  ASSERT_TRUE(bo.WaitFor("connected"));
  ASSERT_TRUE(bo.client->JoinRoom("SLOW"));
  ASSERT_TRUE(bo.WaitFor("joined"));
  // Large enough to fill buffers quickly, yet under the size at which a message is refused.
  const std::string deck(8'000, 'x');
  bool told = PollUntil({bo.client.get()}, [&] {
    // Each polling round adds up to 50 events of 8,000 characters, some 400,000 in all, until the
    // server's queue for the slow client stands still. The state check ends the burst if Bo
    // himself falls out of the room.
    for (int i = 0; i < 50 && bo.client->CurrentState() == RoomClient::State::InRoom; ++i) {
      bo.client->RaiseEvent(1, {{"Deck", deck}});
    }
    // The slow client created the room and is therefore actor 1.
    return bo.seen->Saw("player left 1");
  });
  EXPECT_TRUE(told);
  EXPECT_EQ(bo.client->PlayerCount(), 1);
}

TEST(RoomServerTest, RefusesConnectionsBeyondItsBound) {
  Server::ServerSettings settings;
  settings.maxConnections = 2;
  ServerWorld world(settings);
  Connected ann(world.MakeClient(), "Ann");
  Connected bo(world.MakeClient(), "Bo");
  // Both must hold their places before Cy tries, or he could take one of the two.
  ASSERT_TRUE(ann.WaitFor("connected"));
  ASSERT_TRUE(bo.WaitFor("connected"));
  Connected cy(world.MakeClient(), "Cy");
  EXPECT_TRUE(cy.WaitFor("disconnected ServerFull"));
  bo.client->Disconnect();
  ASSERT_TRUE(bo.WaitFor("disconnected ClientRequest"));
  // The freed place is taken again once the server has seen the close.
  EXPECT_TRUE(PollUntil({cy.client.get()}, [&] {
    // A refused attempt ends in Disconnected, so each such round tries again until the server has
    // a place.
    if (cy.client->CurrentState() == RoomClient::State::Disconnected) {
      cy.client->Connect(Settings("Cy"));
    }
    return cy.seen->Saw("connected");
  }));
}

TEST(RoomServerTest, StopsCleanlyTellingEveryClient) {
  auto world = std::make_unique<ServerWorld>();
  Connected ann(world->MakeClient(), "Ann");
  Connected bo(world->MakeClient(), "Bo");
  ASSERT_TRUE(ann.WaitFor("connected"));
  ASSERT_TRUE(bo.WaitFor("connected"));
  // Ann is in a room and Bo in the lobby, so the stop is seen from both.
  ASSERT_TRUE(ann.client->CreateRoom("R", {}));
  ASSERT_TRUE(ann.WaitFor("joined"));
  auto started = std::chrono::steady_clock::now();
  // No client is polled during the stop, so the time bound holds without their help. The
  // destructor calls this again later, which the joinable() check allows.
  world->StopAndJoin();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
  EXPECT_TRUE(ann.WaitFor("disconnected ServerStopped"));
  EXPECT_TRUE(bo.WaitFor("disconnected ServerStopped"));
}

TEST(RoomServerTest, AnAbsentServerIsAFailedConnection) {
  std::string url;
  {
    // Lives just long enough to give an address that was real; at the end of the block nothing
    // listens there.
    ServerWorld gone;
    url = gone.Url();
  }
  Connected ann(Engine::WebSocketRoomClient::Create(url));
  EXPECT_TRUE(ann.WaitFor("disconnected ConnectFailed"));
}

TEST(RoomServerTest, OverTlsTheServersCertificateIsVerified) {
  // The process id keeps test runs that share a temporary folder apart.
  auto folder =
      std::filesystem::path(testing::TempDir()) / ("tallowen-tls." + std::to_string(getpid()));
  std::filesystem::create_directories(folder / "other");
  WriteTestCertificate(folder);
  // A second certificate from the same helper, so that the wrong authority below differs from the
  // right one in nothing but its identity.
  WriteTestCertificate(folder / "other");
  Server::ServerSettings settings;
  settings.certificateFile = folder / "certificate.pem";
  settings.keyFile = folder / "key.pem";
  ServerWorld world(settings);
  // Put together by hand because ServerWorld::Url() gives an http address.
  std::string url = "https://localhost:" + std::to_string(world.Server().Port());

  Engine::WebSocketRoomClient::Options trusted;
  // The server's own certificate serves as the authority.
  trusted.extraAuthorities = folder / "certificate.pem";
  Connected ann(Engine::WebSocketRoomClient::Create(url, trusted));
  EXPECT_TRUE(ann.WaitFor("connected"));

  // Same address, but without the extra authority, so nothing vouches for the certificate.
  Connected stranger(Engine::WebSocketRoomClient::Create(url));
  EXPECT_TRUE(stranger.WaitFor("disconnected ConnectFailed"));

  Engine::WebSocketRoomClient::Options wrong;
  wrong.extraAuthorities = folder / "other" / "certificate.pem";
  Connected fooled(Engine::WebSocketRoomClient::Create(url, wrong));
  EXPECT_TRUE(fooled.WaitFor("disconnected ConnectFailed"));

  // Nor does a plain client get through to a TLS port.
  std::string plain = "http://localhost:" + std::to_string(world.Server().Port());
  Connected downgraded(Engine::WebSocketRoomClient::Create(plain));
  EXPECT_TRUE(downgraded.WaitFor("disconnected ConnectFailed"));
  // Reached even when a check above fails, since EXPECT, unlike ASSERT, does not leave the test.
  std::filesystem::remove_all(folder);
}

TEST(RoomServerTest, RefusesACertificateWithoutItsKey) {
  Server::ServerSettings settings;
  settings.certificateFile = "certificate.pem";
  // The constructor itself throws, so a half-configured server never gets as far as Run().
  EXPECT_THROW(Server::RoomServer server(settings), std::runtime_error);
}

}  // namespace
