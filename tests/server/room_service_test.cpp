// The room logic without sockets: hostile requests, the rate bound and relaying in a larger room.
#include "server/room_service.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Server::ClientId;
using Server::RoomService;

// Drives a RoomService directly: what it sends and whom it drops go through two callbacks into
// maps, and time is a number the test moves. A call to Send has its whole effect before it
// returns, so tests can look at the maps at once.
class RoomServiceTest : public testing::Test {
 protected:
  RoomServiceTest()
      : service_({[this](ClientId id, std::string text) { sent_[id].push_back(std::move(text)); },
                  [this](ClientId id, std::uint16_t code) { dropped_[id] = code; }}) {}

  // The nickname goes into the JSON as it is, so it must not hold quotes or backslashes.
  void Greet(ClientId id, const std::string& nickname) {
    service_.Open(id, now_);
    Send(id, R"({"op":"hello","version":"1","nickname":")" + nickname + R"("})");
  }
  void Send(ClientId id, const std::string& text) { service_.Receive(id, text, now_); }
  // Needs at least one message for the client, as back() on an empty vector is undefined.
  nlohmann::json Last(ClientId id) { return nlohmann::json::parse(sent_[id].back()); }

  // Clients 1 and 2 share a room; 3 is in the lobby.
  void SetUpRoom() {
    Greet(1, "Ann");
    Greet(2, "Bo");
    Greet(3, "Cy");
    Send(1, R"({"op":"create","maxPlayers":2,"properties":{"variant":"Regular"},)"
            R"("lobbyProperties":["variant"]})");
    Send(2, R"({"op":"joinRandom","maxPlayers":2,"properties":{"variant":"Regular"}})");
    // A failure here leaves only this helper, not the test that called it.
    ASSERT_EQ(Last(2)["op"], "joined");
    sent_.clear();
  }

  // Sends one event from Ann and expects Bo to get exactly that, with sender 1 added. The size is
  // checked first, so Last(2) is not reached with nothing there. It clears sent_, so answers must
  // be examined before the call.
  bool RelayStillWorks() {
    sent_.clear();
    Send(1, R"({"op":"event","code":3,"content":{"Card":"7H"}})");
    return sent_[2].size() == 1 &&
           Last(2) == nlohmann::json::parse(
                          R"({"op":"event","code":3,"sender":1,"content":{"Card":"7H"}})");
  }

  // In seconds. It stands still unless a test moves it, so the rate bound doesn't depend on how
  // fast the test runs.
  double now_ = 100;
  std::map<ClientId, std::vector<std::string>> sent_;
  std::map<ClientId, std::uint16_t> dropped_;
  // Declared last: the maps its callbacks write to are built before it and destroyed after it.
  RoomService service_;
};

struct Hostile {
  const char* name;
  ClientId from;  // 1 is in the room, 3 in the lobby
  std::string text;
  const char* answer;
  // In the cases below, 1 goes with a request that is malformed or out of range, and 2 with one
  // that comes at the wrong moment, such as a leave from the lobby.
  int code;
};

// Nested(2) is "[[]]". A depth of 5,000 gives 10,000 characters of valid JSON, which tries the
// parser's depth and not its syntax.
std::string Nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST_F(RoomServiceTest, HostileRequestsAreAnsweredWithAnErrorAndHarmNoOne) {
  const std::string longName(65, 'N');
  // Numbers sit just past an edge. 256 would become 0 in the byte of an event code, 2147483648 and
  // -2147483649 are one outside a 32-bit int, and 18446744073709551615 would turn into -1 if
  // narrowed to a signed type. The answer names the failed operation where there is one for it;
  // requests refused as a whole, for depth, size or encoding, get a plain "error" even when they
  // carry a known op.
  const std::vector<Hostile> cases = {
      {"empty", 3, "", "error", 1},
      {"not JSON", 3, "hello there", "error", 1},
      {"an array", 3, "[1,2]", "error", 1},
      {"no op", 3, "{}", "error", 1},
      {"op no text", 3, R"({"op":5})", "error", 1},
      {"unknown op", 3, R"({"op":"dance"})", "error", 1},
      {"second hello", 3, R"({"op":"hello","version":"1","nickname":"Cy"})", "error", 2},
      {"players as text", 3, R"({"op":"joinRandom","maxPlayers":"2"})", "joinRandomFailed", 1},
      {"players too many", 3, R"({"op":"joinRandom","maxPlayers":99})", "joinRandomFailed", 1},
      {"players wrap", 3, R"({"op":"joinRandom","maxPlayers":18446744073709551615})",
       "joinRandomFailed", 1},
      {"property no text", 3, R"({"op":"joinRandom","maxPlayers":2,"properties":{"variant":7}})",
       "joinRandomFailed", 1},
      {"too deep", 3, R"({"op":"joinRandom","maxPlayers":2,"properties":{"a":{"b":1}}})", "error",
       1},
      {"deeply nested", 3, Nested(5000), "error", 1},
      {"empty name", 3, R"({"op":"create","maxPlayers":2,"name":""})", "createFailed", 1},
      {"long name", 3, R"({"op":"create","maxPlayers":2,"name":")" + longName + R"("})",
       "createFailed", 1},
      {"too many properties", 3,
       R"({"op":"create","maxPlayers":2,"properties":{"a":"","b":"","c":"","d":"","e":"","f":"",)"
       R"("g":"","h":"","i":""}})",
       "createFailed", 1},
      {"visible as text", 3, R"({"op":"create","maxPlayers":2,"visible":"yes"})", "createFailed",
       1},
      {"join without name", 3, R"({"op":"join"})", "joinFailed", 1},
      {"event outside a room", 3, R"({"op":"event","code":1,"content":{}})", "error", 2},
      {"leave outside a room", 3, R"({"op":"leave"})", "error", 2},
      {"bad UTF-8", 3, "{\"op\":\"join\",\"name\":\"\xff\xfe\"}", "error", 1},
      {"too large", 3, R"({"op":"join","name":")" + std::string(17'000, 'x') + R"("})", "error", 1},
      {"code too high", 1, R"({"op":"event","code":256,"content":{}})", "error", 1},
      {"code negative", 1, R"({"op":"event","code":-1,"content":{}})", "error", 1},
      {"content a list", 1, R"({"op":"event","code":1,"content":["7H"]})", "error", 1},
      {"content a fraction", 1, R"({"op":"event","code":1,"content":{"n":1.5}})", "error", 1},
      {"content a flag", 1, R"({"op":"event","code":1,"content":{"n":true}})", "error", 1},
      {"content nested", 1, R"({"op":"event","code":1,"content":{"n":{"m":1}}})", "error", 1},
      {"content above 32 bits", 1, R"({"op":"event","code":1,"content":{"n":2147483648}})", "error",
       1},
      {"content below 32 bits", 1, R"({"op":"event","code":1,"content":{"n":-2147483649}})",
       "error", 1},
      {"search from a room", 1, R"({"op":"joinRandom","maxPlayers":2})", "joinRandomFailed", 2},
      {"create from a room", 1, R"({"op":"create","maxPlayers":2})", "createFailed", 2},
  };
  SetUpRoom();
  for (const auto& hostile : cases) {
    SCOPED_TRACE(hostile.name);
    sent_.clear();
    // A case costs client 1 at most two messages, its own and the relay check, so a second for
    // each keeps it well under 10 a second.
    now_ += 1;  // within the rate bound
    Send(hostile.from, hostile.text);
    ASSERT_EQ(sent_[hostile.from].size(), 1u);
    auto answer = Last(hostile.from);
    EXPECT_EQ(answer["op"], hostile.answer);
    EXPECT_EQ(answer["code"], hostile.code);
    EXPECT_TRUE(answer["message"].is_string());
    // Counts clients with an entry. Indexing sent_ creates missing entries, but the lines above
    // index only the sender, who has one.
    EXPECT_EQ(sent_.size(), 1u) << "someone else heard of it";
    // A bad request earns an answer and does not cost the connection.
    EXPECT_TRUE(dropped_.empty());
    EXPECT_TRUE(RelayStillWorks());
  }
  // Only the room from SetUpRoom is left, so none of the refused creates made one.
  EXPECT_EQ(service_.RoomCount(), 1u);
}

TEST_F(RoomServiceTest, NothingButHelloBeforeHello) {
  // Opened without Greet, so this client has not said hello.
  service_.Open(7, now_);
  Send(7, R"({"op":"create","maxPlayers":2})");
  EXPECT_EQ(Last(7)["op"], "createFailed");
  EXPECT_EQ(Last(7)["code"], 2);
  EXPECT_EQ(service_.RoomCount(), 0u);
  // Hello itself is checked too: the version is empty and the nickname absent.
  Send(7, R"({"op":"hello","version":""})");
  EXPECT_EQ(Last(7)["op"], "error");
}

TEST_F(RoomServiceTest, TheRateBoundAllowsABurstAndASteadyPaceButNotMore) {
  SetUpRoom();
  for (int i = 0; i < 200; ++i) {  // 10 a second for 20 seconds
    // Moves the clock before each ping, so the steady pace refills what it uses.
    now_ += 0.1;
    Send(1, R"({"op":"ping"})");
  }
  EXPECT_TRUE(dropped_.empty());
  int sent = 0;
  // The clock stands still here, so nothing is refilled and the burst alone decides. The limit of
  // 100 ends the loop if no drop comes.
  while (dropped_.empty() && sent < 100) {
    Send(1, R"({"op":"event","code":1,"content":{}})");
    ++sent;
  }
  EXPECT_EQ(dropped_[1], 4003);
  // The count includes the event that brought the drop: 39 allowed events give 40, and 40 give 41.
  // Either may result, depending on how full the allowance is after the last ping.
  EXPECT_GE(sent, 40);
  EXPECT_LE(sent, 41);
  // Bo hears of the drop like any departure, and as the one player left he becomes master.
  EXPECT_EQ(Last(2)["op"], "playerLeft");
  EXPECT_EQ(Last(2)["master"], 2);
  Send(1, R"({"op":"ping"})");  // a dropped client is gone
  // Bo and Cy remain. The service removed client 1 by itself, without a call to Close.
  EXPECT_EQ(service_.ClientCount(), 2u);
}

TEST_F(RoomServiceTest, EventsGoToEveryOtherPlayerOfTheRoomOnly) {
  for (ClientId id = 1; id <= 4; ++id) Greet(id, "P" + std::to_string(id));
  Send(1, R"({"op":"create","name":"T","visible":false,"maxPlayers":3})");
  Send(2, R"({"op":"join","name":"T"})");
  Send(3, R"({"op":"join","name":"T"})");
  // A room of its own, so that client 4 shows whether events leak from one room into another.
  Send(4, R"({"op":"create","maxPlayers":2})");
  sent_.clear();
  Send(2, R"({"op":"event","code":9,"content":{"Player":"Two","Card":""}})");
  EXPECT_EQ(sent_[1].size(), 1u);
  EXPECT_EQ(sent_[3].size(), 1u);
  // The sender does not get its own event back.
  EXPECT_TRUE(sent_[2].empty());
  EXPECT_TRUE(sent_[4].empty());
  EXPECT_EQ(Last(3)["sender"], 2);
  // Client 1 created the room and was its master; the role goes to 2, although 3 is there as well.
  service_.Close(1);
  EXPECT_EQ(Last(2)["master"], 2);
  service_.Close(2);
  service_.Close(3);
  // What remains is client 4's room.
  EXPECT_EQ(service_.RoomCount(), 1u);  // the empty room went
}

TEST_F(RoomServiceTest, ASeatFreedAfterTheGameBeganIsNotOfferedAgain) {
  SetUpRoom();
  // The room had reached its two players, which counts as the start of the game; closing stands
  // for a lost connection.
  service_.Close(2);  // Bo drops out of the game under way
  Send(3, R"({"op":"joinRandom","maxPlayers":2,"properties":{"variant":"Regular"}})");
  EXPECT_EQ(Last(3)["op"], "joinRandomFailed");

  Greet(4, "Di");
  // The same rule for a room joined by name: Di filled it, left, and can't get back in even though
  // she was the one who held the seat.
  Send(3, R"({"op":"create","name":"F","visible":false,"maxPlayers":2})");
  Send(4, R"({"op":"join","name":"F"})");
  ASSERT_EQ(Last(4)["op"], "joined");
  Send(4, R"({"op":"leave"})");
  Send(4, R"({"op":"join","name":"F"})");
  EXPECT_EQ(Last(4)["op"], "joinFailed");
  // The same code that a full room gives.
  EXPECT_EQ(Last(4)["code"], 4);
}

}  // namespace
