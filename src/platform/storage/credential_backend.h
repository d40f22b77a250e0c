#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Where the credential store keeps its secrets. Calls block; the store makes them on its worker
// thread. Implementations never log a secret.
class CredentialBackend {
 public:
  virtual ~CredentialBackend() = default;

  virtual std::optional<std::string> Get(std::string_view key) = 0;
  virtual bool Set(std::string_view key, std::string_view secret) = 0;
  // True when the key is absent afterwards.
  virtual bool Erase(std::string_view key) = 0;
};

}  // namespace Engine
