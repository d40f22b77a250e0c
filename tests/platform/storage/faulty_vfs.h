#pragma once

#include <sqlite3.h>

#include <atomic>
#include <string>
#include <thread>

namespace Engine {

// A SQLite file system over the default one that fails on command, to play a full or read-only
// disk. Registered under its name while it lives.
class FaultyVfs {
 public:
  explicit FaultyVfs(std::string name);
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  const std::string& Name() const { return name_; }
  // The result every write, sync and truncation gives from now on (SQLITE_OK: they work).
  void FailWrites(int result) { writeResult_ = result; }
  // Whether opening a file for writing fails as on a read-only disk.
  void RefuseOpen(bool refuse) { refuseOpen_ = refuse; }
  // The syncs asked for on the thread that made this file system, and on any other.
  int SyncsOnThisThread() const { return syncsHere_; }
  int SyncsElsewhere() const { return syncsElsewhere_; }

 private:
  struct File;
  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out);

  std::string name_;
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  std::atomic<int> writeResult_ = SQLITE_OK;
  std::atomic<bool> refuseOpen_ = false;
  std::thread::id maker_ = std::this_thread::get_id();
  std::atomic<int> syncsHere_ = 0;
  std::atomic<int> syncsElsewhere_ = 0;
};

}  // namespace Engine
