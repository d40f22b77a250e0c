#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

// The social network's sign-in as the game's social client uses it. Answers come by callback on
// the main thread, from Poll(), never within the call.
class SocialSignIn {
 public:
  struct LoginResult {
    bool cancelled = false;
    std::string error;  // empty on success
  };
  // A request of the network's data: an error text, or the answer's JSON text.
  struct Answer {
    std::string error;
    std::string raw;
  };

  virtual ~SocialSignIn() = default;

  virtual void Initialize(std::function<void()> done) = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsLoggedIn() const = 0;
  // The signed-in user's secret token and identifier; empty while nobody is signed in.
  virtual std::string AccessToken() const = 0;
  virtual std::string UserId() const = 0;
  virtual void LogIn(const std::vector<std::string>& permissions,
                     std::function<void(LoginResult)> done) = 0;
  // Forgets the signed-in user.
  virtual void LogOut() = 0;
  // GET of a data path ("/me/permissions", "/me?fields=...", "/me/picture?...").
  virtual void Request(const std::string& path, std::function<void(Answer)> done) = 0;
  virtual void Poll() = 0;
};

}  // namespace Engine
