/*
 * Keeps named secrets in memory and mirrors them to an encrypted file, opened with a key kept in a
 * second file. Nothing is read until the first Get, Set or Erase calls Load, which takes the key
 * first and then the secrets. Set and Erase change the map, and Save then rewrites the whole
 * sealed file, making a key when none is held. An empty key_ is the sign that no key is held, so
 * LoadKey, Save and Forget must leave it either empty or complete.
 */
#include "platform/storage/sealed_credential_file.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/base/log.h"
#include "platform/storage/set_aside.h"

namespace Engine {

namespace {

constexpr mode_t kOwnerOnly = 0600;

// clear alone would leave the bytes in memory, and a plain fill before it could be optimised away,
// which sodium_memzero prevents.
void Wipe(std::string& text) {
  sodium_memzero(text.data(), text.size());
  text.clear();
}

// The whole file, made owner-only when it was not; nothing when it is absent or unreadable.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (descriptor < 0) {
    // A missing file is the normal first start, so it gives no warning. With O_NOFOLLOW a symbolic
    // link at this name fails to open and ends here too, with a warning.
    if (errno != ENOENT) {
      Log::Warning("{} cannot be read: {}", path.string(), std::generic_category().message(errno));
    }
    return std::nullopt;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && (status.st_mode & 077) != 0) {
    Log::Warning("{} was open to other users; it is now readable by its owner alone",
                 path.string());
    ::fchmod(descriptor, kOwnerOnly);
  }
  std::string content;
  char buffer[4096];
  for (;;) {
    ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    content.append(buffer, static_cast<std::size_t>(count));
  }
  sodium_memzero(buffer, sizeof buffer);
  ::close(descriptor);
  return content;
}

// Replaces the file in one step: a kill leaves the old content or the new, never a mix.
bool WriteFile(const std::filesystem::path& path, std::string_view content) {
  std::filesystem::path temporary = path;
  temporary += ".new";
  int descriptor =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
  if (descriptor < 0) {
    Log::Warning("{} cannot be written: {}", temporary.string(),
                 std::generic_category().message(errno));
    return false;
  }
  // The mode given to open counts only when the file is created, so a leftover ".new" file needs
  // fchmod.
  bool written = ::fchmod(descriptor, kOwnerOnly) == 0;
  // write may take only a part: of 100 bytes it may take 60, and the next turn starts at byte 60.
  // A count of 0 is treated as a failure, which keeps the loop from running forever.
  for (std::size_t done = 0; written && done < content.size();) {
    ssize_t count = ::write(descriptor, content.data() + done, content.size() - done);
    if (count < 0 && errno == EINTR) continue;
    written = count > 0;
    if (written) done += static_cast<std::size_t>(count);
  }
  // The data must reach the disk before the rename, or a power loss could leave the final name on
  // an incomplete file.
  written = written && ::fsync(descriptor) == 0;
  written = ::close(descriptor) == 0 && written;
  if (written) written = ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!written) {
    Log::Warning("{} cannot be written: {}", path.string(), std::generic_category().message(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

void SetAsideUnreadable(const std::filesystem::path& file, std::string_view why) {
  std::filesystem::path movedTo;
  if (SetAside(file, "unreadable", movedTo)) {
    Log::Error("{} {}; it was moved to {} and the credentials start empty", file.string(), why,
               movedTo.string());
  } else {
    Log::Error("{} {} and cannot be moved aside", file.string(), why);
  }
}

}  // namespace

SealedCredentialFile::SealedCredentialFile(std::filesystem::path folder)
    : folder_(std::move(folder)) {
  if (sodium_init() < 0) Log::Error("The sealing library cannot start");
}

SealedCredentialFile::~SealedCredentialFile() {
  Forget();
}

void SealedCredentialFile::Forget() {
  Wipe(key_);
  ForgetSecrets();
}

void SealedCredentialFile::ForgetSecrets() {
  for (auto& [name, secret] : secrets_) Wipe(secret);
  secrets_.clear();
}

std::optional<std::string> SealedCredentialFile::Get(std::string_view key) {
  Load();
  auto found = secrets_.find(key);
  if (found == secrets_.end()) return std::nullopt;
  return found->second;
}

bool SealedCredentialFile::Set(std::string_view key, std::string_view secret) {
  Load();
  auto found = secrets_.find(key);
  if (found == secrets_.end()) found = secrets_.emplace(std::string(key), std::string()).first;
  Wipe(found->second);
  found->second.assign(secret);
  // False means the file was not written; memory holds the new secret all the same.
  return Save();
}

bool SealedCredentialFile::Erase(std::string_view key) {
  Load();
  auto found = secrets_.find(key);
  if (found == secrets_.end()) return true;
  Wipe(found->second);
  secrets_.erase(found);
  return Save();
}

void SealedCredentialFile::Load() {
  if (loaded_) return;
  // Set before reading, so that a failed load is not tried again over secrets set since.
  loaded_ = true;
  if (LoadKey()) {
    LoadSecrets();
  } else if (std::filesystem::exists(folder_ / kSealedName)) {
    SetAsideUnreadable(folder_ / kSealedName, "has no usable key");
  }
}

bool SealedCredentialFile::LoadKey() {
  std::optional<std::string> key = ReadFile(folder_ / kKeyName);
  if (!key) return false;
  if (key->size() != crypto_secretbox_KEYBYTES) {
    Wipe(*key);
    SetAsideUnreadable(folder_ / kKeyName, "is not a key");
    return false;
  }
  key_ = std::move(*key);
  return true;
}

void SealedCredentialFile::LoadSecrets() {
  std::optional<std::string> sealed = ReadFile(folder_ / kSealedName);
  if (!sealed) return;
  constexpr std::size_t kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  // The nonce takes 24 bytes and the tag 16, so a 49-byte file gives 9 bytes of text. A file
  // shorter than these 40 gives 0 instead of wrapping round, and is refused before any decryption.
  std::string plain(sealed->size() > kOverhead ? sealed->size() - kOverhead : 0, '\0');
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed->data());
  bool opened =
      sealed->size() >= kOverhead &&
      crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                 nonce + crypto_secretbox_NONCEBYTES,
                                 sealed->size() - crypto_secretbox_NONCEBYTES, nonce,
                                 reinterpret_cast<const unsigned char*>(key_.data())) == 0;
  try {
    if (opened) {
      auto secrets = nlohmann::json::parse(plain);
      for (const auto& [name, secret] : secrets.items()) {
        secrets_.insert_or_assign(name, secret.get<std::string>());
      }
    }
  } catch (const nlohmann::json::exception&) {
    // Bad JSON or a value that is not a string ends here; entries already taken are dropped, so
    // the load is all or nothing.
    opened = false;
    ForgetSecrets();
  }
  Wipe(plain);
  if (!opened) SetAsideUnreadable(folder_ / kSealedName, "cannot be opened with its key");
}

bool SealedCredentialFile::Save() {
  if (key_.empty()) {
    key_.assign(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key_.data()));
    // The key goes to disk before anything sealed with it. After a failure key_ is emptied, so
    // that the next Save makes a key again.
    if (!WriteFile(folder_ / kKeyName, key_)) {
      Wipe(key_);
      return false;
    }
  }
  nlohmann::json secrets = nlohmann::json::object();
  for (const auto& [name, secret] : secrets_) secrets[name] = secret;
  std::string plain = secrets.dump();
  for (auto& [name, secret] : secrets.items()) Wipe(secret.get_ref<std::string&>());
  std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  // A nonce must not serve twice with one key, so each save draws a new one and stores it in
  // front.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                        reinterpret_cast<const unsigned char*>(key_.data()));
  Wipe(plain);
  return WriteFile(folder_ / kSealedName, sealed);
}

}  // namespace Engine
