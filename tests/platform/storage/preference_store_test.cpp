/*
 * Checks PreferenceStore from two sides: through its own getters, which see writes at once, and
 * through a second SQLite connection, which sees what has been committed. Each test makes writes,
 * ends frames with CommitFrame and compares the two views. FaultyVfs, chosen by name in the
 * store's options, plays failing disks and counts syncs, while LogCapture shows how often a
 * problem is reported. Stores are closed and reopened on the same file to test restarts and
 * damage.
 */
#include "platform/storage/preference_store.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <thread>

#include "faulty_vfs.h"
#include "log_capture.h"
#include "temporary_folder.h"

namespace Engine {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), {}};
}

class PreferenceStoreTest : public testing::Test {
 protected:
  std::filesystem::path File() const { return folder_ / "preferences.db"; }

  // What a second reader finds on disk, as key=value lines in key order.
  std::vector<std::string> OnDisk() const {
    // A connection of its own cannot see the store's uncommitted changes, so the result is the
    // last committed state.
    SQLite::Database db(File().string(), SQLite::OPEN_READONLY);
    SQLite::Statement rows(db, "SELECT key, value FROM preferences ORDER BY key");
    std::vector<std::string> result;
    while (rows.executeStep()) {
      // SQLite converts whole numbers to text here, so the number 100 under coins reads as
      // coins=100.
      result.push_back(rows.getColumn(0).getString() + "=" + rows.getColumn(1).getString());
    }
    return result;
  }

  std::vector<std::filesystem::path> SetAsideFiles() const {
    std::vector<std::filesystem::path> result;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
      if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
        result.push_back(entry.path());
      }
    }
    return result;
  }

  TemporaryFolder folder_;
};

TEST_F(PreferenceStoreTest, TextsAndWholeNumbersKeepTheirKindsAcrossAReopen) {
  {
    PreferenceStore store(File());
    store.SetString("name", "Guest12345");
    store.SetString("digits", "42");
    store.SetInt("small", 7);
    store.SetInt("large", std::numeric_limits<std::int64_t>::min());
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    // Reads see the writes at once, before any commit.
    EXPECT_EQ(store.GetString("name"), "Guest12345");
    EXPECT_EQ(store.GetInt("small"), 7);
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_TRUE(store.CommitFrame());
  }
  PreferenceStore store(File());
  // Starts after the store has opened, so the counts below cover just the reads of this test.
  LogCapture log;
  EXPECT_EQ(store.GetString("name"), "Guest12345");
  EXPECT_EQ(store.GetString("digits"), "42");
  // The text 42 looks like a number but was stored as a text, and the kind must survive the
  // reopen: reading it as a number gives nothing rather than 42.
  EXPECT_EQ(store.GetInt("digits"), std::nullopt);
  EXPECT_EQ(store.GetInt("small"), 7);
  EXPECT_EQ(store.GetString("small"), std::nullopt);
  // A value of the other kind falls back and is logged once, however often it is read.
  EXPECT_EQ(store.GetInt("digits"), std::nullopt);
  EXPECT_EQ(log.Count("digits is not a whole number"), 1);
  EXPECT_EQ(log.Count("small is not a text"), 1);
  EXPECT_EQ(store.GetInt("large"), std::numeric_limits<std::int64_t>::min());
  EXPECT_TRUE(store.HasKey("small"));
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_FALSE(store.HasKey("never"));
}

TEST_F(PreferenceStoreTest, OnlyCommittedFramesReachTheDisk) {
  PreferenceStore store(File());
  store.SetInt("coins", 100);
  store.SetString("unlock", "ThreePlayers");
  EXPECT_TRUE(store.CommitFrame());
  store.SetInt("coins", 40);
  store.DeleteKey("unlock");
  // The second round of writes is still pending, so the disk shows the first frame whole: the old
  // coins and the key already deleted in memory.
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"coins=100", "unlock=ThreePlayers"}));
  EXPECT_TRUE(store.HasPendingWrites());
  EXPECT_TRUE(store.CommitFrame());
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"coins=40"}));
  EXPECT_FALSE(store.HasPendingWrites());
}

TEST_F(PreferenceStoreTest, ActionsWaitingForACommitRunAfterItInOrder) {
  PreferenceStore store(File());
  std::vector<std::string> seen;
  store.SetInt("coins", 5);
  // Reads the disk from inside the action, which proves that the commit was finished before the
  // action ran.
  store.AfterCommit([&] { seen.push_back("first:" + OnDisk().at(0)); });
  store.AfterCommit([&] {
    seen.push_back("second");
    // Queued while the actions of this commit are running, so it must wait for the next
    // CommitFrame instead of joining the current run.
    store.AfterCommit([&] { seen.push_back("next frame"); });
  });
  EXPECT_TRUE(seen.empty());
  store.CommitFrame();
  EXPECT_EQ(seen, (std::vector<std::string>{"first:coins=5", "second"}));
  // A frame without writes has nothing to wait for.
  store.CommitFrame();
  EXPECT_EQ(seen.back(), "next frame");
}

// A frame's commit reaches the log without waiting for the disk; the sync comes a moment later
// from another thread. A frame whose actions wait for it is synced before they run.
TEST_F(PreferenceStoreTest, OnlyFramesWithWaitingActionsWaitForTheDisk) {
  // Made on the test's thread, so SyncsOnThisThread counts the syncs that CommitFrame itself waits
  // for. It is declared before the store so that it outlives it.
  FaultyVfs vfs("counting-syncs");
  PreferenceStore store(File(), {.vfs = vfs.Name()});
  // Opening the store may sync as well, so later counts are compared with this one.
  const int atOpen = vfs.SyncsOnThisThread();
  store.SetInt("coins", 100);
  ASSERT_TRUE(store.CommitFrame());
  EXPECT_EQ(vfs.SyncsOnThisThread(), atOpen);
  EXPECT_EQ(OnDisk(), std::vector<std::string>{"coins=100"});

  // Starts at -1, so an action that never ran fails the check below just as one that ran before
  // any sync (0) does.
  int syncedBeforeAction = -1;
  store.SetInt("coins", 150);
  store.AfterCommit([&] { syncedBeforeAction = vfs.SyncsOnThisThread() - atOpen; });
  ASSERT_TRUE(store.CommitFrame());
  EXPECT_GT(syncedBeforeAction, 0);

  // Waits for the background sync in steps of 10 ms, 200 at most, so about two seconds before the
  // check fails.
  for (int wait = 0; wait < 200 && vfs.SyncsElsewhere() == 0; ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GT(vfs.SyncsElsewhere(), 0);
}

TEST_F(PreferenceStoreTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
  struct Damage {
    const char* name;
    void (*apply)(const std::filesystem::path& file);
  };
  const Damage damages[] = {
      {"not a database",
       [](const std::filesystem::path& file) { std::ofstream(file) << std::string(8192, 'x'); }},
      {"pages overwritten",
       [](const std::filesystem::path& file) {
         std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
         // Writes bytes 4104 to 8103, which leaves the first 4096 bytes and so SQLite's file
         // header intact. The file still looks like a database, unlike in the first case.
         stream.seekp(4096 + 8);
         stream << std::string(4000, '\x7f');
       }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    {
      PreferenceStore store(File());
      // 200 values of 100 bytes make at least 20,000 bytes of content, so the overwritten range
      // lies well inside the file.
      for (int i = 0; i < 200; ++i)
        store.SetString("key" + std::to_string(i), std::string(100, 'v'));
      store.CommitFrame();
    }
    damage.apply(File());
    // Kept from before the reopen, to show that the file set aside holds the damaged bytes
    // unchanged.
    std::string damagedBytes = ReadAll(File());

    LogCapture log;
    PreferenceStore store(File());
    EXPECT_FALSE(store.HasKey("key0"));
    EXPECT_EQ(log.Count("is damaged"), 1);
    auto aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), damagedBytes);
    store.SetInt("fresh", 1);
    EXPECT_TRUE(store.CommitFrame());
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"fresh=1"}));
  }
}

TEST_F(PreferenceStoreTest, AFailingDiskKeepsTheGameGoingAndTheLastGoodStateOnDisk) {
  for (int failure : {SQLITE_FULL, SQLITE_READONLY, SQLITE_IOERR_WRITE}) {
    SCOPED_TRACE(failure);
    // Each failure starts without the rows that the previous one left behind.
    std::filesystem::remove(File());
    FaultyVfs vfs("faulty");
    PreferenceStore store(File(), {.vfs = vfs.Name()});
    store.SetInt("coins", 100);
    ASSERT_TRUE(store.CommitFrame());

    LogCapture log;
    vfs.FailWrites(failure);
    bool sent = false;
    for (int frame = 0; frame < 3; ++frame) {
      store.SetInt("coins", 200 + frame);
      store.SetString("frame" + std::to_string(frame), "x");
      store.AfterCommit([&] { sent = true; });
      EXPECT_FALSE(store.CommitFrame());
    }
    // The last of the three failed frames wrote 200 + 2, and memory keeps it although nothing
    // reached the disk.
    EXPECT_EQ(store.GetInt("coins"), 202);
    // Three commits failed, but the problem is reported once and not once a frame.
    EXPECT_EQ(log.Count("cannot be saved"), 1);
    EXPECT_FALSE(sent);
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"coins=100"}));

    vfs.FailWrites(SQLITE_OK);
    // No new writes are made here: this one commit carries everything the failed frames left
    // pending, and the waiting actions run after it.
    EXPECT_TRUE(store.CommitFrame());
    EXPECT_TRUE(sent);
    EXPECT_EQ(log.Count("are saved to"), 1);
    EXPECT_EQ(OnDisk(),
              (std::vector<std::string>{"coins=202", "frame0=x", "frame1=x", "frame2=x"}));
  }
}

TEST_F(PreferenceStoreTest, AStoreThatCannotBeOpenedServesMemoryAndJoinsTheDiskLater) {
  {
    // CommitFrame is not called in this block. Closing the store has to save the pending values,
    // which the reads of 100 and 200 below rely on.
    PreferenceStore store(File());
    store.SetInt("coins", 100);
    store.SetInt("chips", 200);
  }
  FaultyVfs vfs("refusing");
  // Set before the store is made, so that its very first open for writing is refused.
  vfs.RefuseOpen(true);
  LogCapture log;
  PreferenceStore store(File(), {.vfs = vfs.Name()});
  EXPECT_EQ(log.Count("cannot be saved"), 1);
  // What the disk held is read without writing.
  EXPECT_EQ(store.GetInt("coins"), 100);
  store.SetInt("coins", 150);
  EXPECT_FALSE(store.CommitFrame());
  EXPECT_EQ(store.GetInt("coins"), 150);

  vfs.RefuseOpen(false);
  EXPECT_TRUE(store.CommitFrame());
  EXPECT_EQ(store.GetInt("chips"), 200);
  // The late commit merges both sides: chips=200 was on disk all along, while coins=150 was
  // written in memory during the refusal and replaces the old 100.
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"chips=200", "coins=150"}));
}

}  // namespace
}  // namespace Engine
