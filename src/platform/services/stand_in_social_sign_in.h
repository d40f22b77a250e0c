#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/social_sign_in.h"

namespace Engine {

class CredentialStore;

// Stands in for the social network: signing in asks the player for a name on a sheet that says it
// is a stand-in, and a random secret kept in the credential store with that name is the token.
// Nothing leaves the computer. Signing out forgets both.
class StandInSocialSignIn final : public SocialSignIn {
 public:
  static constexpr const char* kAccountKey = "SocialSignIn.Account";
  // The stand-in's own picture of its users.
  static constexpr const char* kPicture = "Player/SocialCameo";

  // Shows the sheet; `answer` gets the name typed, or nothing when the player cancelled.
  using AskName = std::function<void(std::function<void(std::optional<std::string>)> answer)>;

  explicit StandInSocialSignIn(CredentialStore& credentials);
  ~StandInSocialSignIn() override;

  // Without a sheet to show, signing in fails with a reason.
  void ConnectSheet(AskName askName) { askName_ = std::move(askName); }

  void Initialize(std::function<void()> done) override;
  bool IsInitialized() const override { return initialized_; }
  bool IsLoggedIn() const override { return !token_.empty(); }
  std::string AccessToken() const override { return token_; }
  std::string UserId() const override;
  void LogIn(const std::vector<std::string>& permissions,
             std::function<void(LoginResult)> done) override;
  void LogOut() override;
  void Request(const std::string& path, std::function<void(Answer)> done) override;
  void Poll() override;

 private:
  void Later(std::function<void()> answer);
  void Keep(std::string name, std::function<void(LoginResult)> done);

  CredentialStore& credentials_;
  AskName askName_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::string token_;
  std::string name_;
  std::deque<std::function<void()>> answers_;
  // Answers of the credential store or the sheet that come after this object is gone are dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Engine
