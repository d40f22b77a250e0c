#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/facebook_session.h"
#include "core/shared_instance.h"
#include "core/stored_date.h"

namespace Engine {
class SocialSignIn;
}

// The social network's client: it starts the network's sign-in a second after it is made, finds a
// user who is still signed in, signs a user in, loads the user's permissions, record and picture,
// and posts "FacebookUserStateUpdated" on every change of its state. When no one was signed in
// after ten checks it starts the profile's automatic sign-in. Its waits run on the platform clock,
// from `Update`, once a frame.
//
// A sign-in reports success only when it has reached SignedIn; every failure, a cancelled or
// failed login and a failed record or picture request alike, ends it with an error text. Signing
// out forgets the user.
class FacebookManager final : public Tallowen::SharedInstance<FacebookManager> {
 public:
  enum class ManagerState {
    Started = 0,
    Initializing = 1,
    Initialized = 2,
    SigningIn = 3,
    SignedIn = 4
  };
  static constexpr std::string_view USER_STATE_UPDATED = "FacebookUserStateUpdated";
  static constexpr std::string_view kUserProfileUpdated = "UserProfileUpdated";
  static constexpr double kInitializationWait = 1;
  static constexpr double kCheckInterval = 1;
  static constexpr int kLoginChecks = 10;
  static constexpr double kAutoLoginWait = 1;

  FacebookManager(Engine::SocialSignIn& sdk, Tallowen::UtcClock clock);
  ~FacebookManager();
  FacebookManager(const FacebookManager&) = delete;
  FacebookManager& operator=(const FacebookManager&) = delete;

  // Runs the waits that are due and answers those waiting for a sign-in; once a frame.
  void Update();

  static bool IsFacebookEnabled();

  bool IsSignedIn() const { return currentState_ == ManagerState::SignedIn; }
  std::optional<std::string> CurrentUserField(std::string_view field) const;
  bool HasProfilePicture() const { return !loggedInUserProfileImage_.empty(); }
  std::string ProfilePicture() const { return loggedInUserProfileImage_; }
  std::optional<std::string> AccessToken() const;
  void SignIn(std::string_view permission, std::function<void(std::string)> done);
  void SignOut();

  // The client as the profile and the backend client reach it.
  Tallowen::FacebookSession& Session() { return session_; }
  ManagerState CurrentState() const { return currentState_; }

 private:
  using Handler = std::function<void(std::string)>;

  class SessionView final : public Tallowen::FacebookSession {
   public:
    explicit SessionView(FacebookManager& manager) : manager_(manager) {}
    bool IsSignedIn() const override { return manager_.IsSignedIn(); }
    std::optional<std::string> CurrentUserField(std::string_view field) const override {
      return manager_.CurrentUserField(field);
    }
    bool HasProfilePicture() const override { return manager_.HasProfilePicture(); }
    std::string ProfilePicture() const override { return manager_.ProfilePicture(); }
    std::optional<std::string> AccessToken() const override { return manager_.AccessToken(); }
    void SignIn(std::string_view permission, std::function<void(std::string)> done) override {
      manager_.SignIn(permission, std::move(done));
    }
    void SignOut() override { manager_.SignOut(); }

   private:
    FacebookManager& manager_;
  };

  double Now() const;
  void SetState(ManagerState state);
  void StartInitialization();
  void InitializationDone();
  void CheckLoginState();
  void Login(std::vector<std::string> permissions, Handler handler);
  void LoginResult(bool cancelled, std::string error, Handler handler);
  void LoadUserData(Handler handler);
  void FetchLoggedInPlayerInfo(Handler handler);
  void LoadPicture(Handler handler);
  void Finish(const Handler& handler);
  void Fail(std::string error, const Handler& handler);
  bool Granted(const std::vector<std::string>& permissions) const;

  SessionView session_{*this};
  Engine::SocialSignIn& sdk_;
  Tallowen::UtcClock clock_;
  bool active_ = false;
  ManagerState currentState_ = ManagerState::Started;
  std::map<std::string, std::string> loggedInUser_;
  std::string loggedInUserProfileImage_;
  std::optional<std::vector<std::map<std::string, std::string>>> friends_;
  std::vector<std::string> grantedPermissions_;
  std::map<std::string, std::string> imageCache_;
  // Why the last sign-in did not reach SignedIn, for those who waited on it.
  std::string lastError_;

  std::optional<double> initializeAt_;
  std::optional<double> checkAt_;
  int checksDone_ = 0;
  std::optional<double> autoLoginAt_;
  bool loadNextFrame_ = false;
  std::vector<std::pair<std::vector<std::string>, Handler>> afterInitializing_;
  std::vector<Handler> waiting_;
  // The network's answers that come after this client is gone are dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
