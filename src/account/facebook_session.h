#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Tallowen {

// What the profile and the backend client ask of the social client.
class FacebookSession {
 public:
  virtual ~FacebookSession() = default;
  virtual bool IsSignedIn() const = 0;
  // A field of the signed-in user's record ("id", "first_name", "name").
  virtual std::optional<std::string> CurrentUserField(std::string_view field) const = 0;
  virtual bool HasProfilePicture() const = 0;
  // The resource path of the user's picture; empty until it has arrived.
  virtual std::string ProfilePicture() const { return {}; }
  // Answers with an error text, empty on success, "Cancelled" when the user cancelled.
  virtual void SignIn(std::string_view permission, std::function<void(std::string)> done) = 0;
  virtual void SignOut() = 0;
  // The signed-in user's secret token, which the backend sign-in carries; none when signed out.
  virtual std::optional<std::string> AccessToken() const { return std::nullopt; }
};

}  // namespace Tallowen
