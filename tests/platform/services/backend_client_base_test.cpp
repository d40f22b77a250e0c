// The client's half of the backend's calls against a transport that the test answers for, and the
// HTTP client's refusal to send secrets unprotected.
#include "platform/services/backend_client_base.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "platform/services/http_backend_client.h"

namespace {

using Engine::BackendErrorCode;
using Engine::BackendLogin;
using Engine::BackendOutcome;
using json = nlohmann::json;

// Keeps every request; the test answers them when it likes.
class ScriptedBackend final : public Engine::BackendClientBase {
 public:
  // A request together with the function that completes it. Holding the function keeps the call
  // open until the test answers.
  struct Sent {
    Engine::BackendRequest request;
    Completion done;
  };
  // Entries stay in sending order and are not removed when answered, so an index names the same
  // call for the whole test.
  std::vector<Sent> sent;

  // Completes one call with an HTTP status and a JSON body, leaving the error text empty. The
  // index is checked by at(), so answering a call that was never sent throws. A lost connection
  // has no status and is played by calling done directly.
  void Answer(std::size_t index, int status, const json& body) {
    sent.at(index).done({status, body.dump(), {}});
  }

 protected:
  // Returns without completing anything, which lets a test log out or send further calls while
  // this one is still open.
  void Transport(Engine::BackendRequest request, Completion done) override {
    sent.push_back({std::move(request), std::move(done)});
  }
};

// A complete, well-formed sign-in answer; only the token varies, so that tests can recognise whose
// session a later request carries.
json Login(const std::string& token) {
  return {{"playerId", "p1"},
          {"sessionToken", token},
          {"expiresInSeconds", 60},
          {"newlyCreated", false}};
}

template <class T>
BackendErrorCode CodeOf(const std::optional<BackendOutcome<T>>& outcome) {
  // No answer yet and a successful answer both give the value-initialised code, so a failed
  // comparison does not tell which of the two happened.
  if (!outcome || !std::holds_alternative<Engine::BackendError>(*outcome)) return {};
  return std::get<Engine::BackendError>(*outcome).code;
}

TEST(BackendClientBaseTest, AnswersComeOnlyFromPollAndTheSessionTravelsWithEachCall) {
  ScriptedBackend client;
  std::optional<BackendOutcome<BackendLogin>> login;
  client.LoginEmail("ann@example.org", "secret-1", [&](const auto& outcome) { login = outcome; });
  ASSERT_EQ(client.sent.size(), 1u);
  EXPECT_EQ(client.sent[0].request.call, "login/email");
  // The request is marked because it holds a password; the HTTP client refuses such calls on an
  // unprotected connection, as the last test shows.
  EXPECT_TRUE(client.sent[0].request.carriesSecret);
  client.Answer(0, 200, Login("t-1"));
  EXPECT_FALSE(login);  // not before the next frame
  // Completing the request only stores the answer. The callback runs inside Poll, so game code is
  // not called at the moment the transport happens to finish.
  client.Poll();
  ASSERT_TRUE(login && std::holds_alternative<BackendLogin>(*login));
  EXPECT_TRUE(client.HasSession());

  std::optional<BackendOutcome<std::string>> version;
  client.UpdatePlayerStatistics("batch-1", {{"Experience", 40}},
                                [&](const auto& outcome) { version = outcome; });
  // The token from the sign-in answer goes along without the caller passing it.
  EXPECT_EQ(client.sent[1].request.token, "t-1");
  auto body = json::parse(client.sent[1].request.body);
  EXPECT_EQ(body["publicationId"], "batch-1");
  // The map of statistics is sent as a list of name and value objects, nested under arguments,
  // with the publication id beside it.
  EXPECT_EQ(body["arguments"]["statistics"],
            json::array({{{"name", "Experience"}, {"value", 40}}}));
  // The version is taken from the Statistics.Version entry of the result and handed on as text,
  // not as a number.
  client.Answer(1, 200, {{"result", {{"Statistics.Version", "8"}}}});
  client.Poll();
  ASSERT_TRUE(version && std::holds_alternative<std::string>(*version));
  EXPECT_EQ(std::get<std::string>(*version), "8");

  // A session that the server no longer knows is forgotten.
  std::optional<BackendOutcome<Engine::BackendStatistics>> statistics;
  client.GetStatistics([&](const auto& outcome) { statistics = outcome; });
  // This call did carry a token, so the refusal concerns the session itself and not a missing
  // sign-in.
  client.Answer(2, 401, {{"error", {{"code", 1003}, {"message", "Not signed in."}}}});
  client.Poll();
  EXPECT_EQ(CodeOf(statistics), BackendErrorCode::NotSignedIn);
  // Keeping the token would make each later call fail in the same way; dropping it lets the caller
  // see that a new sign-in is needed.
  EXPECT_FALSE(client.HasSession());
}

TEST(BackendClientBaseTest, ASignInThatCompletesAfterLogoutHoldsNoSessionAndEndsItsOwn) {
  ScriptedBackend client;
  std::optional<BackendOutcome<BackendLogin>> login;
  client.LoginSocial(std::string(40, 'a'), true, [&](const auto& outcome) { login = outcome; });
  // Called while the sign-in is still open. There is no session yet, so this sends nothing, which
  // the count of two requests below confirms.
  client.Logout();
  client.Answer(0, 200, Login("late"));
  client.Poll();
  // The server accepted the sign-in, but the caller has logged out since, so it is told that it is
  // not signed in.
  EXPECT_EQ(CodeOf(login), BackendErrorCode::NotSignedIn);
  EXPECT_FALSE(client.HasSession());
  ASSERT_EQ(client.sent.size(), 2u);
  EXPECT_EQ(client.sent[1].request.call, "logout");
  // The server did open a session for the late sign-in. The client ends it with that session's own
  // token, as nobody else would know it.
  EXPECT_EQ(client.sent[1].request.token, "late");
}

TEST(BackendClientBaseTest, MalformedAnswersAndLostOnesAreFailuresNotSuccesses) {
  ScriptedBackend client;
  std::vector<BackendErrorCode> codes;
  for (int i = 0; i < 3; ++i) {
    // Three sign-ins are open at once, each to be answered wrongly in a different way.
    client.LoginEmail("ann@example.org", "secret-1", [&](const auto& outcome) {
      codes.push_back(CodeOf(std::optional(outcome)));
    });
  }
  // Status 200 alone does not make a success: the player id is a number and the token is absent.
  client.Answer(0, 200, {{"playerId", 5}});
  // Status 0 with an error text stands for a call that never reached the server.
  client.sent[1].done({0, "", "connecting failed"});
  // An error status whose body is an array, so there is no error object to read a code from.
  client.Answer(2, 500, json::array());
  client.Poll();
  // The vector's length matters too: each callback ran exactly once, and the failed ones were not
  // dropped silently.
  EXPECT_EQ(codes, std::vector<BackendErrorCode>(3, BackendErrorCode::Transport));
  EXPECT_FALSE(client.HasSession());

  // Without a session nothing is sent, and the answer still waits for a frame.
  std::optional<BackendOutcome<Engine::BackendProfile>> profile;
  client.GetProfile([&](const auto& outcome) { profile = outcome; });
  // Still the three sign-ins: the profile call was turned down before it reached the transport.
  EXPECT_EQ(client.sent.size(), 3u);
  EXPECT_FALSE(profile);
  client.Poll();
  EXPECT_EQ(CodeOf(profile), BackendErrorCode::NotSignedIn);
}

TEST(BackendClientBaseTest, AValueOfTheWrongTypeIsSkippedAndTheRestOfTheAnswerKept) {
  ScriptedBackend client;
  client.LoginEmail("ann@example.org", "secret-1", [](const auto&) {});
  client.Answer(0, 200, Login("t-1"));
  client.Poll();

  std::optional<BackendOutcome<Engine::BackendStatistics>> statistics;
  client.GetStatistics([&](const auto& outcome) { statistics = outcome; });
  // Only Experience survives. Level is text, and 1 << 40 is 1099511627776, far beyond 32 bits; it
  // must be skipped, since cutting it down would give a plausible but wrong number.
  client.Answer(1, 200,
                {{"statistics", {{"Experience", 40}, {"Level", "high"}, {"Huge", 1LL << 40}}}});
  std::optional<BackendOutcome<Engine::BackendInventory>> inventory;
  client.GetInventory([&](const auto& outcome) { inventory = outcome; });
  // The number among the item names and the null currency are skipped, while their neighbours are
  // kept.
  client.Answer(2, 200,
                {{"items", {"Speed.Id", 7}}, {"currencies", {{"CO", 100}, {"CH", nullptr}}}});
  std::optional<BackendOutcome<Engine::BackendData>> data;
  client.GetReadOnlyData({"a", "b"}, [&](const auto& outcome) { data = outcome; });
  // Here b is a number where text is expected and is left out. The version is text where a number
  // is expected and falls back to 0.
  client.Answer(3, 200, {{"data", {{"a", "1"}, {"b", 2}}}, {"version", "x"}});
  // A publication the server applied, whose result lacks its version: applied all the same.
  std::optional<BackendOutcome<std::string>> published;
  client.UpdatePlayerStatistics("id-1", {{"Experience", 1}},
                                [&](const auto& outcome) { published = outcome; });
  // Treating this as a failure could make the caller publish again what the server has already
  // applied, so the result is a success with an empty version.
  client.Answer(4, 200, {{"result", {{"other", 1}}}});
  // One Poll delivers all four answers; they need not be fetched one by one.
  client.Poll();

  ASSERT_TRUE(statistics && std::holds_alternative<Engine::BackendStatistics>(*statistics));
  EXPECT_EQ(std::get<Engine::BackendStatistics>(*statistics),
            (Engine::BackendStatistics{{"Experience", 40}}));
  ASSERT_TRUE(inventory && std::holds_alternative<Engine::BackendInventory>(*inventory));
  EXPECT_EQ(std::get<Engine::BackendInventory>(*inventory).items,
            std::vector<std::string>{"Speed.Id"});
  EXPECT_EQ(std::get<Engine::BackendInventory>(*inventory).currencies,
            (std::map<std::string, std::int32_t>{{"CO", 100}}));
  ASSERT_TRUE(data && std::holds_alternative<Engine::BackendData>(*data));
  EXPECT_EQ(std::get<Engine::BackendData>(*data).values,
            (std::map<std::string, std::string>{{"a", "1"}}));
  EXPECT_EQ(std::get<Engine::BackendData>(*data).version, 0);
  ASSERT_TRUE(published && std::holds_alternative<std::string>(*published));
  EXPECT_EQ(std::get<std::string>(*published), "");
}

TEST(HttpBackendClientTest, RefusesToSendASecretOverPlainHttpExceptToThisComputer) {
  // A wrong scheme or an absent host is refused when the client is created, so no client exists
  // that could not send at all.
  EXPECT_EQ(Engine::HttpBackendClient::Create("ftp://example.com"), nullptr);
  EXPECT_EQ(Engine::HttpBackendClient::Create("https://"), nullptr);
  // Plain HTTP to another computer is accepted at creation; it is the single call carrying a
  // secret that is refused below.
  auto remote = Engine::HttpBackendClient::Create("http://cards.example.com:7341");
  ASSERT_NE(remote, nullptr);
  std::optional<BackendOutcome<BackendLogin>> login;
  std::optional<BackendOutcome<BackendLogin>> social;
  remote->LoginEmail("ann@example.org", "secret-1", [&](const auto& outcome) { login = outcome; });
  remote->LoginSocial(std::string(40, 'a'), true, [&](const auto& outcome) { social = outcome; });
  // A refusal is delivered through Poll like any other answer, so callers need only one way to
  // handle errors.
  remote->Poll();
  EXPECT_EQ(CodeOf(login), BackendErrorCode::InsecureTransport);
  EXPECT_EQ(CodeOf(social), BackendErrorCode::InsecureTransport);
  // The message must name the scheme that would work, so that whoever set the address can tell
  // what to change.
  EXPECT_NE(std::get<Engine::BackendError>(*login).message.find("https://"), std::string::npos);

  // The loopback address in IPv4 and IPv6 form and the name localhost: traffic to them does not
  // leave the computer, so the secret may be sent.
  for (const char* local : {"http://127.0.0.1:1", "http://localhost:1", "http://[::1]:1"}) {
    auto near = Engine::HttpBackendClient::Create(local);
    ASSERT_NE(near, nullptr) << local;
    std::optional<BackendOutcome<BackendLogin>> outcome;
    near->LoginEmail("ann@example.org", "secret-1", [&](const auto& got) { outcome = got; });
    // Nothing listens there: the call is sent and fails on the way, not refused.
    for (int i = 0; i < 2000 && !outcome; ++i) {
      // The answer arrives only through Poll, so the test keeps polling, for about 2000 * 5 ms =
      // 10 s at most, and stops as soon as it has one.
      near->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Transport rather than InsecureTransport is the point here: it shows that the call was
    // attempted.
    EXPECT_EQ(CodeOf(outcome), BackendErrorCode::Transport) << local;
  }
}

}  // namespace
