/*
 * Drives CredentialStore on real temporary folders, with Keyring::Never except in the last test,
 * which aims the keyring at a bus path that does not exist. Requests go in through Set, Get and
 * Erase, and their callbacks run when the test calls DeliverAnswers, so the helpers repeat that
 * call until a flag set by a callback turns true. Persistence is checked by letting one store go
 * out of scope and opening another on the same folder.
 */
#include "platform/storage/credential_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "log_capture.h"
#include "platform/storage/sealed_credential_file.h"
#include "temporary_folder.h"

namespace Engine {
namespace {

constexpr const char* kPassword = "correct horse battery staple";

// Delivers answers frame by frame until `done` holds, as the main loop would.
template <typename Done>
void RunFramesUntil(CredentialStore& store, Done done) {
  // The limit turns a lost answer into a failed test instead of an endless loop.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    store.DeliverAnswers();
  }
  // A fatal assertion leaves only this helper and the caller goes on, but the failure is recorded,
  // so a GetNow that times out cannot pass for a missing key.
  ASSERT_TRUE(done()) << "no answer came";
}

// Makes the asynchronous Get look synchronous. The callback writes into this function's locals, so
// frames are run until it has answered; std::nullopt then means that the store has no such key.
std::optional<std::string> GetNow(CredentialStore& store, const std::string& key) {
  bool answered = false;
  std::optional<std::string> secret;
  store.Get(key, [&](std::optional<std::string> value) {
    answered = true;
    secret = std::move(value);
  });
  RunFramesUntil(store, [&] { return answered; });
  return secret;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), {}};
}

// Masks off the file type, so a regular file with mode 0100600 gives 0600. The status starts
// zeroed, so a file that cannot be examined gives 0 and fails the comparison with 0600.
mode_t ModeOf(const std::filesystem::path& file) {
  struct stat status {};
  ::stat(file.c_str(), &status);
  return status.st_mode & 0777;
}

TEST(CredentialStore, SealedFileKeepsSecretsAcrossARestartAndAnswersOnlyInALaterFrame) {
  TemporaryFolder folder;
  LogCapture log;
  {
    CredentialStore store(folder.Path(), CredentialStore::Keyring::Never);
    bool stored = false;
    bool answered = false;
    store.Set("Player.PlayerPassword", kPassword, [&](bool ok) { stored = ok; });
    store.Set("Player.PlayerToken", "token-1");
    store.Get("Player.PlayerPassword", [&](const std::optional<std::string>&) { answered = true; });
    // Leaves time for the request to be served in the background. Nothing calls DeliverAnswers
    // meanwhile, so the callback must still not have run.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(answered) << "answers wait for the frame's delivery";
    RunFramesUntil(store, [&] { return answered && stored; });
    EXPECT_EQ(GetNow(store, "Player.PlayerPassword"), kPassword);
    EXPECT_EQ(GetNow(store, "missing"), std::nullopt);

    bool erased = false;
    store.Erase("Player.PlayerToken", [&](bool ok) { erased = ok; });
    RunFramesUntil(store, [&] { return erased; });
    // A request made just before shutdown is still carried out.
    store.Set("Player.Late", "late secret");
  }
  // The first store is destroyed by now, so these answers can come only from what it left in the
  // folder.
  CredentialStore store(folder.Path(), CredentialStore::Keyring::Never);
  EXPECT_EQ(GetNow(store, "Player.PlayerPassword"), kPassword);
  EXPECT_EQ(GetNow(store, "Player.PlayerToken"), std::nullopt);
  EXPECT_EQ(GetNow(store, "Player.Late"), "late secret");

  auto sealed = folder / std::string(SealedCredentialFile::kSealedName);
  auto key = folder / std::string(SealedCredentialFile::kKeyName);
  EXPECT_EQ(ModeOf(sealed), 0600u);
  EXPECT_EQ(ModeOf(key), 0600u);
  EXPECT_EQ(ReadAll(key).size(), 32u);
  // A fragment of the password is enough to show that it was written as plain text. The same
  // fragment is looked for in each log line captured since before the first store opened.
  EXPECT_EQ(ReadAll(sealed).find("correct horse"), std::string::npos);
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.find("correct horse"), std::string::npos) << line;
  }
}

// Calls DeliverAnswers once a round, with no retry loop: after WaitUntilServed that one call must
// bring the answer. Round 0 therefore expects one answer in total, round 19 expects twenty.
TEST(CredentialStore, AfterWaitingUntilServedTheNextDeliveryAnswersEveryRequestMadeBefore) {
  TemporaryFolder folder;
  CredentialStore store(folder.Path(), CredentialStore::Keyring::Never);
  std::vector<std::string> answers;
  for (int round = 0; round < 20; ++round) {
    std::string key = "Player.Key" + std::to_string(round);
    store.Set(key, "secret " + std::to_string(round));
    store.Get(key, [&](std::optional<std::string> secret) { answers.push_back(secret.value()); });
    store.WaitUntilServed();
    store.DeliverAnswers();
    ASSERT_EQ(answers.size(), static_cast<std::size_t>(round + 1));
    EXPECT_EQ(answers.back(), "secret " + std::to_string(round));
  }
}

TEST(CredentialStore, ASealedFileThatCannotBeOpenedIsSetAsideAndTheStoreStartsEmpty) {
  TemporaryFolder folder;
  auto sealed = folder / std::string(SealedCredentialFile::kSealedName);
  auto key = folder / std::string(SealedCredentialFile::kKeyName);
  struct Damage {
    const char* name;
    void (*apply)(const std::filesystem::path& sealed, const std::filesystem::path& key);
  };
  const Damage damages[] = {
      {"sealed bytes changed",
       [](const std::filesystem::path& file, const std::filesystem::path&) {
         std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
         // Flip every bit of one byte, so that the byte always changes.
         stream.seekg(30);
         char byte = 0;
         stream.get(byte);
         // Reading the byte moved the stream on to offset 31, so it must go back to 30 to
         // overwrite the same byte. The seek is also what allows a file stream to switch from
         // reading to writing.
         stream.seekp(30);
         stream.put(static_cast<char>(~byte));
       }},
      {"key lost", [](const std::filesystem::path&,
                      const std::filesystem::path& keyFile) { std::filesystem::remove(keyFile); }},
      {"key cut short",
       [](const std::filesystem::path&, const std::filesystem::path& keyFile) {
         std::filesystem::resize_file(keyFile, 5);
       }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Files set aside by an earlier case would be counted again below, so each case starts from an
    // empty folder. The folder itself is removed too and has to be made anew.
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directories(folder.Path());
    {
      CredentialStore store(folder.Path(), CredentialStore::Keyring::Never);
      store.Set("Player.PlayerPassword", kPassword);
    }
    // The store that wrote the secret is already gone, so the damage hits finished files that
    // nothing holds open.
    damage.apply(sealed, key);
    LogCapture log;
    CredentialStore store(folder.Path(), CredentialStore::Keyring::Never);
    EXPECT_EQ(GetNow(store, "Player.PlayerPassword"), std::nullopt);
    EXPECT_GE(log.Count("moved to"), 1);
    int setAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      // The comparison adds 1 for each matching name. The check asks for at least one, since a
      // case may set aside more than one file.
      setAside += entry.path().string().find(".unreadable-") != std::string::npos;
    }
    EXPECT_GE(setAside, 1);
    bool stored = false;
    // Losing the old secrets must not leave the store unusable: a new secret under the same key
    // has to be stored and read back.
    store.Set("Player.PlayerPassword", "new", [&](bool ok) { stored = ok; });
    RunFramesUntil(store, [&] { return stored; });
    EXPECT_EQ(GetNow(store, "Player.PlayerPassword"), "new");
  }
}

TEST(CredentialStore, WithoutAReachableKeyringTheSealedFileServes) {
  TemporaryFolder folder;
  // NOLINTNEXTLINE(concurrency-mt-unsafe): before the store starts its thread
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tallowen-bus", 1);
  CredentialStore store(folder.Path(), CredentialStore::Keyring::IfReachable);
  bool stored = false;
  store.Set("Player.PlayerToken", "token-2", [&](bool ok) { stored = ok; });
  RunFramesUntil(store, [&] { return stored; });
  // The file's presence shows that the secret went to the sealed file rather than to a keyring.
  EXPECT_TRUE(std::filesystem::exists(folder / std::string(SealedCredentialFile::kSealedName)));
  EXPECT_EQ(GetNow(store, "Player.PlayerToken"), "token-2");
}

}  // namespace
}  // namespace Engine
