/*
 * Imitates a network account with a single token: holding one means being signed in, and the user
 * id is computed from it. Initialize restores the token and name from the credential store, LogIn
 * asks for a name and passes it to Keep, which makes and stores a new token, and LogOut drops
 * both. Request builds its answers locally from the name and the id and queues them for Poll.
 */
#include "platform/services/stand_in_social_sign_in.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/storage/credential_store.h"

namespace Engine {

namespace {

constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kIdBytes = 8;

// Writes two digits a byte, high half first: 0x3F becomes "3f".
std::string Hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
  return text;
}

std::optional<std::string> NewToken() {
  std::array<unsigned char, kTokenBytes> bytes{};
  // RAND_bytes returns 1 on success. After any other result the buffer must not become a token, so
  // Keep fails the sign-in.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::nullopt;
  return Hex(bytes.data(), bytes.size());
}

// Without a space, find gives npos and substr keeps the whole name: "Red Fox" gives "Red", and
// "Red" stays "Red".
std::string FirstWord(const std::string& name) {
  return name.substr(0, name.find(' '));
}

}  // namespace

StandInSocialSignIn::StandInSocialSignIn(CredentialStore& credentials)
    : credentials_(credentials) {}

StandInSocialSignIn::~StandInSocialSignIn() {
  *alive_ = false;
}

void StandInSocialSignIn::Initialize(std::function<void()> done) {
  if (initialized_ || initializing_) {
    Later(std::move(done));
    return;
  }
  initializing_ = true;
  std::weak_ptr<bool> alive = alive_;
  credentials_.Get(
      kAccountKey, [this, alive, done = std::move(done)](std::optional<std::string> kept) {
        if (alive.expired()) return;
        initializing_ = false;
        initialized_ = true;
        if (kept) {
          auto account = nlohmann::json::parse(*kept, nullptr, false);
          // A token from NewToken has 64 hex digits, two for each of its 32 bytes. Another length
          // counts as unreadable and leaves token_ empty, so nobody is signed in, but
          // initialization still completes.
          if (account.is_object() && account.value("token", "").size() == 2 * kTokenBytes) {
            token_ = account.value("token", "");
            name_ = account.value("name", "");
          } else {
            Log::Warning("StandInSocialSignIn: the kept account is unreadable and is forgotten");
          }
        }
        if (done) done();
      });
}

// Takes the SHA-256 of the token, cut to 8 bytes and written as 16 hex digits. The id stays the
// same across restarts without being stored, and changes with the next sign-in after LogOut, even
// under the same name.
std::string StandInSocialSignIn::UserId() const {
  if (token_.empty()) return {};
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  EVP_Digest(token_.data(), token_.size(), digest.data(), &size, EVP_sha256(), nullptr);
  return Hex(digest.data(), std::min<std::size_t>(kIdBytes, size));
}

void StandInSocialSignIn::LogIn(const std::vector<std::string>& /*permissions*/,
                                std::function<void(LoginResult)> done) {
  // Signing in again succeeds with the account already held; no sheet is shown and the name stays
  // as it was.
  if (IsLoggedIn()) {
    Later([done = std::move(done)] { done({}); });
    return;
  }
  if (!askName_) {
    Later([done = std::move(done)] {
      done({.cancelled = false, .error = "Social sign-in cannot be shown here."});
    });
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  askName_([this, alive, done = std::move(done)](std::optional<std::string> name) mutable {
    if (alive.expired()) return;
    if (!name) {
      Later([done = std::move(done)] { done({.cancelled = true, .error = {}}); });
      return;
    }
    Keep(std::move(*name), std::move(done));
  });
}

// The token counts only once the credential store holds it, so that a sign-in survives a restart.
void StandInSocialSignIn::Keep(std::string name, std::function<void(LoginResult)> done) {
  std::optional<std::string> token = NewToken();
  if (!token) {
    Later([done = std::move(done)] {
      done({.cancelled = false, .error = "No secret could be made for the sign-in."});
    });
    return;
  }
  nlohmann::json account{{"name", name}, {"token", *token}};
  std::weak_ptr<bool> alive = alive_;
  credentials_.Set(
      kAccountKey, account.dump(),
      [this, alive, name, token = *token, done = std::move(done)](bool stored) {
        if (alive.expired()) return;
        if (!stored) {
          done({.cancelled = false, .error = "The sign-in could not be kept on this computer."});
          return;
        }
        token_ = token;
        name_ = name;
        done({});
      });
}

void StandInSocialSignIn::LogOut() {
  token_.clear();
  name_.clear();
  credentials_.Erase(kAccountKey);
}

void StandInSocialSignIn::Request(const std::string& path, std::function<void(Answer)> done) {
  Answer answer;
  if (!IsLoggedIn()) {
    answer.error = "Nobody is signed in.";
  } else if (path == "/me/permissions") {
    answer.raw = nlohmann::json{{"data",
                                 {{{"permission", "public_profile"}, {"status", "granted"}},
                                  {{"permission", "email"}, {"status", "granted"}}}}}
                     .dump();
  } else if (path.starts_with("/me?")) {
    // The fields are the same whatever the query asks for, and the friends list is empty.
    answer.raw = nlohmann::json{{"id", UserId()},
                                {"first_name", FirstWord(name_)},
                                {"name", name_},
                                {"friends", {{"data", nlohmann::json::array()}}}}
                     .dump();
  } else if (path.starts_with("/me/picture") || path.starts_with("/" + UserId() + "/picture")) {
    // Both paths are matched by their beginning, so a query after "picture" is accepted.
    answer.raw = nlohmann::json{{"data", {{"url", kPicture}}}}.dump();
  } else {
    answer.error = "The stand-in does not answer " + path;
  }
  Later([done = std::move(done), answer = std::move(answer)] { done(answer); });
}

void StandInSocialSignIn::Later(std::function<void()> answer) {
  answers_.push_back(std::move(answer));
}

void StandInSocialSignIn::Poll() {
  // Answers queued by these answers wait for the next frame.
  std::deque<std::function<void()>> due;
  due.swap(answers_);
  for (auto& answer : due) {
    // Initialize queues its callback unchecked, so an empty one can be among these, and calling it
    // would throw.
    if (answer) answer();
  }
}

}  // namespace Engine
