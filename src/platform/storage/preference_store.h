#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// The platform's store of named texts and 64-bit whole numbers, kept in a SQLite file of the data
// folder. Every write lands in memory at once and every read sees it. CommitFrame(), called at the
// end of each frame (and on pause and quit), writes all that changed since the last commit as one
// transaction: a kill loses at most the frame in progress, never part of one frame's writes.
// A frame's commit does not wait for the disk: a worker thread makes the log durable and folds it
// into the file a moment later, so a power loss can take the last moments back, always to a whole
// earlier frame. A frame with actions waiting for it (AfterCommit) is on disk before they run.
//
// A damaged file is moved aside (renamed with a time stamp) and a fresh store starts. When the
// disk refuses writes (full, read-only), the store keeps serving what is in memory, logs each kind
// of failure once, retries at every commit and leaves the last good state on disk untouched.
// Main thread only; the data-folder lock keeps other processes away from the file.
class PreferenceStore {
 public:
  struct Options {
    // The SQLite file system to open the file through; empty for the default one.
    std::string vfs;
  };

  explicit PreferenceStore(std::filesystem::path file, Options options = {});
  // Commits what is left.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool HasKey(std::string_view key) const;
  // A key holds either a text or a whole number; asking for the other kind gives nothing and is
  // logged, once per key, as the caller then falls back to its default.
  std::optional<std::string> GetString(std::string_view key) const;
  std::optional<std::int64_t> GetInt(std::string_view key) const;
  void SetString(std::string_view key, std::string value);
  void SetInt(std::string_view key, std::int64_t value);
  void DeleteKey(std::string_view key);

  // Writes every change since the last commit in one transaction. True when the disk now holds
  // everything written so far; false when the disk refused (the changes stay pending).
  bool CommitFrame();
  bool HasPendingWrites() const { return !pending_.empty(); }

  // Runs `action` once, right after the commit that makes this frame's writes durable (at once
  // in that commit when nothing is pending), in the order given. Outgoing requests made in a
  // frame wait here, so that nothing leaves the device before the state it reflects is on disk.
  void AfterCommit(std::function<void()> action);

  const std::filesystem::path& File() const { return file_; }

 private:
  using Entry = std::variant<std::string, std::int64_t>;
  struct Connection;
  class Checkpointer;

  void Open();
  std::unique_ptr<Connection> Connect(std::map<std::string, Entry, std::less<>>& loaded);
  void LoadReadOnly();
  void MoveAside(std::string_view reason);
  bool Write();
  void Disconnect();
  void Set(std::string_view key, std::optional<Entry> value);
  void ReportFailure(int code, std::string_view what);
  void RunAfterCommit();
  void ReportOtherKind(std::string_view key, std::string_view wanted) const;

  std::filesystem::path file_;
  Options options_;
  std::map<std::string, Entry, std::less<>> entries_;
  // Changes not yet on disk; nothing stands for a deletion.
  std::map<std::string, std::optional<Entry>, std::less<>> pending_;
  std::unique_ptr<Connection> connection_;
  // Declared after the connection: it closes first, so that the last close tidies the log away.
  std::unique_ptr<Checkpointer> checkpointer_;
  std::vector<std::function<void()>> afterCommit_;
  std::set<int> reportedFailures_;
  mutable std::set<std::string, std::less<>> reportedKinds_;
};

}  // namespace Engine
