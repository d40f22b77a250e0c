#pragma once

#include <sqlite3.h>

#include <string>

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

 private:
  struct File;
  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out);

  std::string name_;
  sqlite3_vfs vfs_{};
  sqlite3_vfs* real_ = nullptr;
  int writeResult_ = SQLITE_OK;
  bool refuseOpen_ = false;
};

}  // namespace Engine
