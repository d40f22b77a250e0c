/*
 * Drives a social sign-in as a state machine, with timed steps run from Update and network steps
 * run from SDK callbacks. A login passes through LoginResult, LoadUserData,
 * FetchLoggedInPlayerInfo and LoadPicture, each handing the caller's handler to the next, until
 * Finish or Fail settles the state and answers it. Requests that arrive too early wait in
 * afterInitializing_, and those that arrive during a running sign-in wait in waiting_. Update must
 * keep running, since it starts the first and answers the second.
 */
#include "account/facebook_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "account/player_manager.h"
#include "core/notification_manager.h"
#include "platform/base/log.h"
#include "platform/services/social_sign_in.h"

namespace {

constexpr std::string_view kEmail = "email";
constexpr std::string_view kProfileRequest =
    "/me?fields=id,first_name,name,friends.limit(100).fields(first_name,id)";
constexpr int kPictureSize = 128;
// The text of a failed sign-in that the network gave no reason for.
constexpr std::string_view kNoReason = "Social sign-in did not complete.";

// Arrays, bare values and unreadable text all give none, so callers can look up keys in the result
// without checking its type again.
std::optional<nlohmann::json> Parse(const std::string& raw) {
  auto json = nlohmann::json::parse(raw, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

std::string Text(const nlohmann::json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

FacebookManager::FacebookManager(Engine::SocialSignIn& sdk, Tallowen::UtcClock clock)
    : sdk_(sdk), clock_(std::move(clock)) {
  // A second instance leaves active_ false and sets no wait, so its Update returns at once.
  if (!IsShared()) {
    Engine::Log::Error("Facebook manager is being initialized more than once");
    return;
  }
  active_ = true;
  initializeAt_ = Now() + kInitializationWait;
}

FacebookManager::~FacebookManager() {
  *alive_ = false;
}

double FacebookManager::Now() const {
  return std::chrono::duration<double>(clock_().time_since_epoch()).count();
}

bool FacebookManager::IsFacebookEnabled() {
  FacebookManager* manager = Shared();
  return manager != nullptr && manager->IsSignedIn();
}

// The record can be read before SignedIn is reached; LoadPicture depends on this to get the id
// during the sign-in.
std::optional<std::string> FacebookManager::CurrentUserField(std::string_view field) const {
  auto found = loggedInUser_.find(std::string(field));
  if (found == loggedInUser_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> FacebookManager::AccessToken() const {
  if (!IsSignedIn()) return std::nullopt;
  return sdk_.AccessToken();
}

void FacebookManager::SetState(ManagerState state) {
  // Setting the same state again posts nothing. The new state is stored before the post, so an
  // observer that asks for it sees the new one.
  if (state == currentState_) return;
  currentState_ = state;
  NotificationManager::PostNotification(this, USER_STATE_UPDATED);
}

void FacebookManager::Update() {
  if (!active_) return;
  const double now = Now();
  if (initializeAt_ && now >= *initializeAt_) {
    // Each wait is cleared before its step runs, because the step may set it again:
    // CheckLoginState sets checkAt_ for its next look, and clearing afterwards would lose that.
    initializeAt_.reset();
    StartInitialization();
  }
  if (checkAt_ && now >= *checkAt_) {
    checkAt_.reset();
    CheckLoginState();
  }
  if (autoLoginAt_ && now >= *autoLoginAt_) {
    autoLoginAt_.reset();
    PlayerManager::CheckFacebookAutoLogin();
  }
  if (std::exchange(loadNextFrame_, false)) LoadUserData({});
  // Starts the logins that came before the network was ready. The list is moved out first, since
  // Login can append to it. The first login sets SigningIn, so later ones join waiting_ while it
  // runs.
  if (currentState_ != ManagerState::Started && currentState_ != ManagerState::Initializing &&
      !afterInitializing_.empty()) {
    auto logins = std::move(afterInitializing_);
    afterInitializing_.clear();
    for (auto& [permissions, handler] : logins) Login(std::move(permissions), std::move(handler));
  }
  if (currentState_ != ManagerState::SigningIn && !waiting_.empty()) {
    // Moved out before the handlers are called, since a handler may ask for another sign-in and
    // add to waiting_ during the loop.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    // Those who waited learn how the running sign-in ended.
    const std::string error = IsSignedIn()         ? std::string()
                              : lastError_.empty() ? std::string(kNoReason)
                                                   : lastError_;
    for (const Handler& handler : waiting) {
      if (handler) handler(error);
    }
  }
}

void FacebookManager::StartInitialization() {
  if (currentState_ == ManagerState::Initializing) return;
  SetState(ManagerState::Initializing);
  if (sdk_.IsInitialized()) {
    Engine::Log::Warning("Skipping facebook initialization");
    InitializationDone();
    return;
  }
  // This object alone owns alive_, so the weak pointer expires with it and a late callback returns
  // before it uses `this`. The requests below do the same.
  std::weak_ptr<bool> alive = alive_;
  sdk_.Initialize([this, alive] {
    if (!alive.expired()) InitializationDone();
  });
}

void FacebookManager::InitializationDone() {
  SetState(ManagerState::Initialized);
  checksDone_ = 0;
  checkAt_ = Now() + kCheckInterval;
}

void FacebookManager::CheckLoginState() {
  // A sign-in that the player started in the meantime has found the user already.
  if (currentState_ == ManagerState::SigningIn || currentState_ == ManagerState::SignedIn) return;
  if (sdk_.IsLoggedIn()) {
    // Leaving Initialized now makes a sign-in asked for meanwhile wait instead of starting a
    // second login. Update picks up loadNextFrame_ further down in the same pass, with no handler
    // to answer.
    SetState(ManagerState::SigningIn);
    loadNextFrame_ = true;
    return;
  }
  // With the network ready at second 0, the looks fall at about seconds 1 to 10. The tenth makes
  // checksDone_ 10, no longer below kLoginChecks, and the automatic sign-in is set for second 12.
  if (++checksDone_ < kLoginChecks) {
    checkAt_ = Now() + kCheckInterval;
    return;
  }
  // The check ends a second after its last look; the automatic sign-in waits a second more.
  autoLoginAt_ = Now() + kCheckInterval + kAutoLoginWait;
}

bool FacebookManager::Granted(const std::vector<std::string>& permissions) const {
  return std::all_of(permissions.begin(), permissions.end(), [this](const std::string& name) {
    return std::find(grantedPermissions_.begin(), grantedPermissions_.end(), name) !=
           grantedPermissions_.end();
  });
}

void FacebookManager::SignIn(std::string_view permission, std::function<void(std::string)> done) {
  std::vector<std::string> permissions{std::string(permission)};
  if (currentState_ == ManagerState::SignedIn && Granted(permissions)) {
    if (done) done({});
    return;
  }
  if (currentState_ == ManagerState::SigningIn) {
    waiting_.push_back(std::move(done));
    return;
  }
  Login(std::move(permissions), std::move(done));
}

void FacebookManager::Login(std::vector<std::string> permissions, Handler handler) {
  // A sign-in asked for before the network is ready waits for it, so that the start of the
  // network cannot overtake it.
  if (currentState_ == ManagerState::Started || currentState_ == ManagerState::Initializing) {
    afterInitializing_.emplace_back(std::move(permissions), std::move(handler));
    return;
  }
  if (currentState_ == ManagerState::SigningIn) {
    waiting_.push_back(std::move(handler));
    return;
  }
  if (currentState_ == ManagerState::SignedIn && Granted(permissions)) {
    if (handler) handler({});
    return;
  }
  // The email permission is added when no user is signed in yet. A signed-in user who is asked for
  // one more permission is asked for that one alone.
  if (currentState_ != ManagerState::SignedIn &&
      std::find(permissions.begin(), permissions.end(), kEmail) == permissions.end()) {
    permissions.emplace_back(kEmail);
  }
  SetState(ManagerState::SigningIn);
  std::weak_ptr<bool> alive = alive_;
  sdk_.LogIn(permissions,
             [this, alive, handler = std::move(handler)](Engine::SocialSignIn::LoginResult result) {
               if (!alive.expired())
                 LoginResult(result.cancelled, std::move(result.error), handler);
             });
}

void FacebookManager::LoginResult(bool cancelled, std::string error, Handler handler) {
  if (cancelled) {
    lastError_ = "Cancelled";
    SetState(ManagerState::Initialized);
    if (handler) handler("Cancelled");
    return;
  }
  if (error.empty() && sdk_.IsLoggedIn()) {
    if (IsSignedIn()) {
      if (handler) handler({});
      return;
    }
    LoadUserData(std::move(handler));
    return;
  }
  if (error.empty()) error = kNoReason;
  Engine::Log::Error("Facebook Login Error: {}", error);
  Fail(std::move(error), handler);
}

// A failed or unreadable permissions answer does not end the sign-in: it goes on to the profile
// with no permissions added. A repeated load may list a permission twice, which Granted does not
// mind.
void FacebookManager::LoadUserData(Handler handler) {
  std::weak_ptr<bool> alive = alive_;
  sdk_.Request("/me/permissions", [this, alive, handler = std::move(handler)](
                                      const Engine::SocialSignIn::Answer& answer) {
    if (alive.expired()) return;
    if (!answer.error.empty()) {
      Engine::Log::Error("{}", answer.error);
    } else if (auto json = Parse(answer.raw);
               json && json->contains("data") && (*json)["data"].is_array()) {
      for (const auto& entry : (*json)["data"]) {
        if (entry.is_object() && entry.value("status", "") == "granted") {
          grantedPermissions_.push_back(entry.value("permission", ""));
        }
      }
    }
    FetchLoggedInPlayerInfo(handler);
  });
}

void FacebookManager::FetchLoggedInPlayerInfo(Handler handler) {
  // When a signed-in user only adds a permission, the record, picture and friends are already here
  // and both requests are skipped. An empty friends list counts as loaded; an unset one does not.
  if (!loggedInUser_.empty() && HasProfilePicture() && friends_) {
    Finish(handler);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  sdk_.Request(std::string(kProfileRequest), [this, alive, handler = std::move(handler)](
                                                 const Engine::SocialSignIn::Answer& answer) {
    if (alive.expired()) return;
    Engine::Log::Info("APICallback");
    if (!answer.error.empty()) {
      Engine::Log::Error("{}", answer.error);
      Fail(answer.error, handler);
      return;
    }
    std::optional<nlohmann::json> json = Parse(answer.raw);
    if (!json) {
      Fail("The social profile could not be read.", handler);
      return;
    }
    // The old record is dropped only once a new one has been read, so a failed request leaves it
    // in place.
    loggedInUser_.clear();
    for (const char* key : {"first_name", "name", "id"}) {
      if (json->contains(key)) loggedInUser_[key] = Text((*json)[key]);
    }
    friends_.reset();
    if (auto friends = json->find("friends"); friends != json->end() && friends->is_object()) {
      friends_.emplace();
      for (const auto& entry : friends->value("data", nlohmann::json::array())) {
        if (!entry.is_object()) continue;
        std::map<std::string, std::string> record;
        for (const auto& [key, value] : entry.items()) record[key] = Text(value);
        friends_->push_back(std::move(record));
      }
    }
    LoadPicture(handler);
  });
}

void FacebookManager::LoadPicture(Handler handler) {
  // The path doubles as the cache key. When the id is the SDK's own user it begins "/me/picture",
  // whatever the id. With redirect=false the answer is JSON holding the picture's address, and
  // that address is what is kept.
  const std::string id = CurrentUserField("id").value_or("");
  const std::string path = "/" + (id == sdk_.UserId() ? std::string("me") : id) + "/picture" +
                           "?g" + "&width=" + std::to_string(kPictureSize) +
                           "&height=" + std::to_string(kPictureSize) + "&redirect=false";
  if (auto cached = imageCache_.find(path); cached != imageCache_.end()) {
    loggedInUserProfileImage_ = cached->second;
    Finish(handler);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  sdk_.Request(path, [this, alive, path,
                      handler = std::move(handler)](const Engine::SocialSignIn::Answer& answer) {
    if (alive.expired()) return;
    Engine::Log::Info("MyPictureCallback");
    std::string picture;
    if (answer.error.empty()) {
      // Indexing a missing "data" adds a null there, which is not an object, so such an answer
      // counts as having no picture.
      if (auto json = Parse(answer.raw); json && (*json)["data"].is_object()) {
        picture = (*json)["data"].value("url", "");
      }
    }
    if (picture.empty()) {
      // The sign-in completes without a picture.
      Engine::Log::Error("{}", answer.error.empty()
                                   ? std::string("The Facebook picture could not be read.")
                                   : answer.error);
      Finish(handler);
      return;
    }
    imageCache_[path] = picture;
    loggedInUserProfileImage_ = std::move(picture);
    Finish(handler);
  });
}

void FacebookManager::Finish(const Handler& handler) {
  // Posted while the state is still SigningIn; observers who need SignedIn must wait for the state
  // change. The handler comes last, when IsSignedIn() is already true.
  NotificationManager::PostNotification(this, kUserProfileUpdated);
  lastError_.clear();
  SetState(ManagerState::SignedIn);
  if (handler) handler({});
}

void FacebookManager::Fail(std::string error, const Handler& handler) {
  // Copied before `error` is moved into the handler, because Update gives the same text to those
  // in waiting_ on a later pass.
  lastError_ = error;
  SetState(ManagerState::Initialized);
  if (handler) handler(std::move(error));
}

void FacebookManager::SignOut() {
  // A sign-out during a running sign-in does nothing, and that sign-in goes on.
  if (currentState_ != ManagerState::SignedIn) return;
  sdk_.LogOut();
  // The next user starts from nothing: no record, friends, picture or permissions of this one.
  loggedInUser_.clear();
  friends_.reset();
  loggedInUserProfileImage_.clear();
  grantedPermissions_.clear();
  // The user's own picture is cached under the same "/me/picture" path whoever it is, so a kept
  // entry would show the next user this one's picture.
  imageCache_.clear();
  SetState(ManagerState::Initialized);
}
