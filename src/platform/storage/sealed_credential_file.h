#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/storage/credential_backend.h"

namespace Engine {

// Secrets sealed (authenticated encryption) in a file of the data folder, with the key in a file
// beside it; both are readable and writable by the owner alone (mode 0600). It keeps secrets out
// of the preference store and out of plain sight where no keyring serves; it is no defence
// against the owner's own account. A file that cannot be opened is set aside, never deleted.
class SealedCredentialFile final : public CredentialBackend {
 public:
  static constexpr std::string_view kSealedName = "credentials.sealed";
  static constexpr std::string_view kKeyName = "credentials.key";

  explicit SealedCredentialFile(std::filesystem::path folder);
  ~SealedCredentialFile() override;
  SealedCredentialFile(const SealedCredentialFile&) = delete;
  SealedCredentialFile& operator=(const SealedCredentialFile&) = delete;

  std::optional<std::string> Get(std::string_view key) override;
  bool Set(std::string_view key, std::string_view secret) override;
  bool Erase(std::string_view key) override;

 private:
  void Load();
  bool LoadKey();
  void LoadSecrets();
  bool Save();
  void Forget();
  void ForgetSecrets();

  std::filesystem::path folder_;
  bool loaded_ = false;
  std::string key_;
  std::map<std::string, std::string, std::less<>> secrets_;
};

}  // namespace Engine
