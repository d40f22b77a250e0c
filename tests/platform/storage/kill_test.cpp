#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <random>
#include <thread>

#include "platform/storage/data_folder_lock.h"
#include "platform/storage/preference_store.h"
#include "temporary_folder.h"

namespace Engine {
namespace {

constexpr int kKills = 200;
constexpr int kKeysPerSave = 16;

// The text of save `n`: its size varies so that commits and checkpoints differ in length.
std::string SaveText(std::int64_t n) {
  return std::string(static_cast<std::size_t>(500 + n % 7000), static_cast<char>('a' + n % 26)) +
         std::to_string(n);
}

// Tells the parent how far the writer has come: 'o' once the store is open, 'c' after its first
// commit. A loaded machine can take longer than the longest delay to start a process, so the delays
// count from these points rather than from the fork.
void Tell(int pipe, char what) {
  while (::write(pipe, &what, 1) < 0 && errno == EINTR) {
  }
}

char Hear(int pipe) {
  char what = 0;
  while (::read(pipe, &what, 1) < 0 && errno == EINTR) {
  }
  return what;
}

// The writer: a copy of the game that writes numbered whole saves, one a frame, until killed.
[[noreturn]] void WriteSavesUntilKilled(const std::filesystem::path& folder, int pipe) {
  std::string refusal;
  auto lock = DataFolderLock::Acquire(folder, refusal);
  if (!lock) ::_exit(2);
  PreferenceStore store(folder / "preferences.db");
  std::int64_t save = store.GetInt("save").value_or(0);
  Tell(pipe, 'o');
  bool committed = false;
  for (;;) {
    ++save;
    store.SetInt("save", save);
    for (int key = 0; key < kKeysPerSave; ++key) {
      store.SetInt("key" + std::to_string(key), save * kKeysPerSave + key);
    }
    store.SetString("text", SaveText(save));
    if (save % 3 == 0) store.DeleteKey("odd");
    if (save % 3 == 1) store.SetInt("odd", save);
    store.CommitFrame();
    if (!committed) Tell(pipe, 'c');
    committed = true;
  }
}

TEST(PreferenceStoreKill, AWriterKilledAtRandomMomentsLeavesOneWholeEarlierSave) {
  TemporaryFolder folder;
  std::mt19937 random(20240611);  // NOLINT(cert-msc51-cpp): a fixed seed replays a failure
  std::uniform_int_distribution<int> delayMicroseconds(0, 4000);
  std::int64_t lastSave = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe(pipe.data()), 0);
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) WriteSavesUntilKilled(folder.Path(), pipe[1]);
    ::close(pipe[1]);
    // Every other kill comes after the first commit; the rest may also fall before it.
    const bool heard = Hear(pipe[0]) == 'o' && (kill % 2 == 0 || Hear(pipe[0]) == 'c');
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ::close(pipe[0]);
    ASSERT_TRUE(heard) << "the writer did not report its progress at kill " << kill;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself at kill " << kill;

    PreferenceStore store(folder / "preferences.db");
    std::optional<std::int64_t> save = store.GetInt("save");
    if (!save) {
      // Killed before its first commit.
      EXPECT_EQ(kill % 2, 0) << "kill " << kill << " came after a commit";
      EXPECT_EQ(lastSave, 0);
      EXPECT_FALSE(store.HasKey("key0"));
      continue;
    }
    SCOPED_TRACE(testing::Message() << "kill " << kill << ", save " << *save);
    ASSERT_GE(*save, lastSave);
    for (int key = 0; key < kKeysPerSave; ++key) {
      ASSERT_EQ(store.GetInt("key" + std::to_string(key)), *save * kKeysPerSave + key);
    }
    ASSERT_EQ(store.GetString("text"), SaveText(*save));
    if (*save % 3 == 0) {
      ASSERT_FALSE(store.HasKey("odd"));
    } else if (*save % 3 == 1) {
      ASSERT_EQ(store.GetInt("odd"), *save);
    }
    lastSave = *save;
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace Engine
