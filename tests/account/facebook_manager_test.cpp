/*
 * Runs a FacebookManager against a scripted network and a clock that moves only when a test moves
 * it, so seconds of waiting cost no real time. The network queues its answers and hands them over
 * from Poll. A frame is therefore three steps in a fixed order: advance the clock by 100 ms, poll
 * the network, update the manager. The fixture also records the manager's state at each
 * notification, while the table-driven test builds its own network and manager for each case. An
 * empty error string means success throughout, so the tests take care to tell it from an answer
 * that never came.
 */
#include "account/facebook_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>

#include "core/local_data.h"
#include "platform/services/social_sign_in.h"

namespace Tallowen {
namespace {

using ManagerState = FacebookManager::ManagerState;

// A network that answers in the next poll, as scripted.
class ScriptedNetwork : public Engine::SocialSignIn {
 public:
  void Initialize(std::function<void()> done) override {
    // The flag is set in the queued answer, not here, so IsInitialized stays false until the poll
    // that also calls done.
    Later([this, done = std::move(done)] {
      initialized = true;
      done();
    });
  }
  bool IsInitialized() const override { return initialized; }
  bool IsLoggedIn() const override { return loggedIn; }
  std::string AccessToken() const override { return loggedIn ? "secret" : ""; }
  std::string UserId() const override { return loggedIn ? "u1" : ""; }
  void LogIn(const std::vector<std::string>&, std::function<void(LoginResult)> done) override {
    ++logins;
    Later([this, done = std::move(done)] {
      // There are three ways to fail: cancelled, an error text, or neither with loginSignsIn
      // false. In the last one done gets a login with an empty error while loggedIn stays false.
      // The script is read when the answer is delivered, so it may still change after LogIn.
      if (login.cancelled || !login.error.empty() || !loginSignsIn) {
        done(login);
        return;
      }
      loggedIn = true;
      done({});
    });
  }
  void LogOut() override { loggedIn = false; }
  void Request(const std::string& path, std::function<void(Answer)> done) override {
    // The profile test comes first, and any path that matches neither test counts as permissions.
    const std::string kind = path.starts_with("/me?")                     ? "profile"
                             : path.find("/picture") != std::string::npos ? "picture"
                                                                          : "permissions";
    ++requests[kind];
    // Unlike a login, a request has its outcome fixed here: changing failing afterwards does not
    // touch an answer already queued.
    Answer answer{failing.contains(kind) ? failing[kind] : std::string(), ""};
    if (answer.error.empty()) {
      if (kind == "profile") {
        answer.raw = R"({"id":"u1","first_name":"Ada","name":"Ada L","friends":{"data":[]}})";
      } else if (kind == "picture") {
        answer.raw = R"({"data":{"url":"Player/SocialCameo"}})";
      } else {
        answer.raw = R"({"data":[{"permission":"email","status":"granted"}]})";
      }
    }
    Later([done = std::move(done), answer] { done(answer); });
  }
  void Poll() override {
    // The queue is emptied before the answers run, because a callback may queue another request.
    // That one then waits for the next Poll, and the loop never walks a container that is growing.
    auto due = std::move(answers);
    answers.clear();
    for (auto& answer : due) answer();
  }

  void Later(std::function<void()> answer) { answers.push_back(std::move(answer)); }

  bool initialized = false;
  bool loggedIn = false;
  LoginResult login;
  bool loginSignsIn = true;  // a login without error that leaves nobody signed in when false
  std::map<std::string, std::string> failing;
  std::map<std::string, int> requests;
  int logins = 0;
  std::deque<std::function<void()>> answers;
};

class FacebookManagerTest : public testing::Test {
 protected:
  FacebookManagerTest() {
    // The state is read when the notification arrives, so posted_ becomes the history of states
    // that observers could see.
    NotificationManager::AddObserver(
        observer_, FacebookManager::USER_STATE_UPDATED,
        [this](const Notification&) { posted_.push_back(manager_.CurrentState()); });
  }

  // Runs frames for this many seconds, a tenth of a second apart.
  void Run(double seconds) {
    // Taking off a millionth keeps a rounding error in the product from adding a frame: 1.9 gives
    // 19 steps, while 0.25 still rounds up to 3.
    const auto steps = static_cast<int>(std::ceil(seconds * 10 - 1e-6));
    for (int step = 0; step < steps; ++step) {
      now_ += std::chrono::milliseconds(100);
      network_.Poll();
      manager_.Update();
    }
  }
  // The callback writes through the reference, so the string must outlive the sign-in. If no
  // answer comes within the 20 frames, it keeps its old text.
  void SignInAndRun(std::string& error) {
    manager_.SignIn("email", [&error](std::string answer) { error = std::move(answer); });
    Run(2);
  }

  LocalData data_;
  std::chrono::system_clock::time_point now_{};
  ScriptedNetwork network_;
  // Declared after network_ and now_, which it is given, since members are built in order of
  // declaration.
  FacebookManager manager_{network_, [this] { return now_; }};
  NotificationObserver observer_;
  std::vector<ManagerState> posted_;
};

TEST(FacebookManagerOutcomes, ASignInSucceedsOnlyWhenItReachesSignedIn) {
  struct Case {
    const char* what;
    Engine::SocialSignIn::LoginResult login;
    bool loginSignsIn;
    const char* failingRequest;
    std::string expectedError;  // "*": any text but an empty one
  };
  const Case cases[] = {
      {"signed in", {}, true, nullptr, ""},
      {"cancelled", {.cancelled = true, .error = {}}, true, nullptr, "Cancelled"},
      {"refused", {.cancelled = false, .error = "No network"}, true, nullptr, "No network"},
      {"no reason", {}, false, nullptr, "*"},
      {"profile fails", {}, true, "profile", "Profile down"},
      // Without its picture the sign-in completes all the same.
      {"picture fails", {}, true, "picture", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedNetwork network;
    network.login = c.login;
    network.loginSignsIn = c.loginSignsIn;
    // The picture case fails with this text too, yet expects an empty error, which shows that a
    // picture failure is not passed on.
    if (c.failingRequest != nullptr) network.failing[c.failingRequest] = "Profile down";
    LocalData data;
    std::chrono::system_clock::time_point now{};
    FacebookManager manager(network, [&now] { return now; });
    // Empty optional: no answer yet. Empty string: success. The loop below stops on the first
    // answer or after 40 frames, which are 4 simulated seconds.
    std::optional<std::string> error;
    manager.SignIn("email", [&error](std::string answer) { error = std::move(answer); });
    for (int frame = 0; frame < 40 && !error; ++frame) {
      now += std::chrono::milliseconds(100);
      network.Poll();
      manager.Update();
    }
    ASSERT_TRUE(error.has_value());
    if (c.expectedError == "*") {
      EXPECT_FALSE(error->empty());
    } else {
      EXPECT_EQ(*error, c.expectedError);
    }
    // An empty error and a signed-in user must go together, and a failed attempt has to fall back
    // to Initialized.
    EXPECT_EQ(manager.IsSignedIn(), error->empty());
    EXPECT_EQ(manager.CurrentState(),
              error->empty() ? ManagerState::SignedIn : ManagerState::Initialized);
  }
}

TEST_F(FacebookManagerTest, ASecondSignInLearnsHowTheRunningOneEnded) {
  network_.login = {.cancelled = true, .error = {}};
  std::optional<std::string> first, second;
  manager_.SignIn("email", [&first](std::string error) { first = std::move(error); });
  manager_.SignIn("email", [&second](std::string error) { second = std::move(error); });
  Run(1.5);
  EXPECT_EQ(first, "Cancelled");
  // Only some non-empty text is required of the second caller, while the first gets the exact
  // reason. The single login shows that the second call joined the running attempt.
  ASSERT_TRUE(second.has_value());
  EXPECT_FALSE(second->empty());
  EXPECT_EQ(network_.logins, 1);
}

TEST_F(FacebookManagerTest, AUserStillSignedInIsFoundASecondAfterTheStart) {
  network_.loggedIn = true;
  Run(1.9);  // initialised after 1 s (and a frame); the first check a second later
  EXPECT_EQ(manager_.CurrentState(), ManagerState::Initialized);
  // Five more frames bring the clock to 2.4 s, past the check, with polls left over for the
  // profile and picture answers.
  Run(0.5);
  // No test code called SignIn, yet the manager passes through SigningIn on its own.
  EXPECT_EQ(posted_,
            (std::vector<ManagerState>{ManagerState::Initializing, ManagerState::Initialized,
                                       ManagerState::SigningIn, ManagerState::SignedIn}));
  EXPECT_EQ(manager_.CurrentUserField("first_name"), "Ada");
  EXPECT_EQ(manager_.ProfilePicture(), "Player/SocialCameo");
  EXPECT_EQ(manager_.AccessToken(), "secret");
}

TEST_F(FacebookManagerTest, SigningOutForgetsTheUser) {
  // A text that is not empty, since an empty one would look like success even if the callback
  // never ran.
  std::string error = "none yet";
  SignInAndRun(error);
  ASSERT_EQ(error, "");
  manager_.SignOut();
  EXPECT_FALSE(manager_.IsSignedIn());
  EXPECT_FALSE(manager_.CurrentUserField("id"));
  EXPECT_FALSE(manager_.HasProfilePicture());
  EXPECT_FALSE(manager_.AccessToken());
  EXPECT_FALSE(network_.loggedIn);
  // The next user's record and picture are asked for afresh.
  SignInAndRun(error);
  EXPECT_EQ(error, "");
  // One request for each sign-in: nothing from the first user was reused.
  EXPECT_EQ(network_.requests["profile"], 2);
  EXPECT_EQ(network_.requests["picture"], 2);
}

}  // namespace
}  // namespace Tallowen
