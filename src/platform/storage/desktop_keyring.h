#pragma once

#include <memory>

#include "platform/storage/credential_backend.h"

namespace Engine {

// Secrets in the desktop's keyring, through its Secret Service.
class DesktopKeyring final : public CredentialBackend {
 public:
  // The keyring when a Secret Service answers on the session bus; nothing otherwise.
  static std::unique_ptr<DesktopKeyring> Connect();

  std::optional<std::string> Get(std::string_view key) override;
  bool Set(std::string_view key, std::string_view secret) override;
  bool Erase(std::string_view key) override;

 private:
  DesktopKeyring() = default;
};

}  // namespace Engine
