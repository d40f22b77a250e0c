/*
 * Serves preferences from a map in memory and writes the changes to SQLite in batches. Set()
 * updates entries_ for readers and pending_ for the disk; CommitFrame() has Write() store pending_
 * in one transaction and then runs the waiting actions. Each commit nudges the Checkpointer, whose
 * thread folds the log into the file over a second connection. Open() and Write() both replace a
 * damaged file through MoveAside(), and a store without a connection keeps working from memory
 * while Write() tries to connect again.
 */
#include "platform/storage/preference_store.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>

#include "platform/base/log.h"
#include "platform/storage/set_aside.h"

namespace Engine {

namespace {

// Expects a primary code: an extended one must go through PrimaryCode() first or it matches
// neither constant.
bool IsDamage(int code) {
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// An extended SQLite code carries its primary code in the low byte: 267 (a kind of SQLITE_CORRUPT)
// & 0xff gives 11, SQLITE_CORRUPT itself. Negative codes do not come from SQLite and pass
// unchanged, since masking would turn -1 into 255.
int PrimaryCode(const SQLite::Exception& failure) {
  int code = failure.getErrorCode();
  return code < 0 ? code : code & 0xff;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  // Unlike /=, += adds no separator: "p.db" and "-wal" give "p.db-wal", the name SQLite uses for
  // the log.
  result += std::string(suffix);
  return result;
}

// Entry is a parameter because the store's own type is private and cannot be named here. Rows
// whose value is neither a whole number nor a text, such as a blob, are skipped.
template <typename Entry, typename Map>
void LoadRows(SQLite::Database& db, Map& into) {
  SQLite::Statement rows(db, "SELECT key, value FROM preferences");
  while (rows.executeStep()) {
    SQLite::Column value = rows.getColumn(1);
    if (value.isInteger()) {
      into.insert_or_assign(rows.getColumn(0).getString(), Entry(value.getInt64()));
    } else if (value.isText()) {
      into.insert_or_assign(rows.getColumn(0).getString(), Entry(value.getString()));
    }
  }
}

}  // namespace

struct PreferenceStore::Connection {
  Connection(const std::filesystem::path& file, const std::string& vfs)
      : db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 0, vfs) {}

  // Whether commits wait for the disk.
  void SyncEachCommit(bool sync) {
    if (sync == syncEachCommit) return;
    db.exec(sync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    syncEachCommit = sync;
  }

  // Declared before the statements, so that they are finalized before the database closes.
  SQLite::Database db;
  std::optional<SQLite::Statement> upsert;
  std::optional<SQLite::Statement> erase;
  bool syncEachCommit = false;
};

// Checkpoints the write-ahead log on a thread of its own, through a connection of its own: the
// log is synced and folded into the file there, a short while after each commit, so that commits
// on the main thread never wait for the disk.
class PreferenceStore::Checkpointer {
 public:
  Checkpointer(std::filesystem::path file, std::string vfs)
      : file_(std::move(file)),
        vfs_(std::move(vfs)),
        thread_([this](const std::stop_token& stop) { Run(stop); }) {}
  ~Checkpointer() {
    // Both waits in Run() watch the stop token, so this ends them at once and the join does not
    // sit out the gathering pause.
    thread_.request_stop();
    thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Something was committed.
  void Nudge() {
    {
      std::lock_guard lock(mutex_);
      nudged_ = true;
    }
    wake_.notify_one();
  }

 private:
  // Commits closer together than this share one checkpoint.
  static constexpr std::chrono::milliseconds kGather{250};

  void Run(const std::stop_token& stop) {
    std::optional<SQLite::Database> db;
    try {
      // Opened without OPEN_CREATE, so the file must exist by now; the store starts the
      // checkpointer after Connect() has succeeded.
      db.emplace(file_.string(), SQLite::OPEN_READWRITE, 0, vfs_);
      db->exec("PRAGMA synchronous=NORMAL");
    } catch (const SQLite::Exception& failure) {
      // The main connection's own checkpoints take over.
      Log::Warning("Preferences in {} are checkpointed on the main thread: {}", file_.string(),
                   failure.what());
      return;
    }
    bool reported = false;
    while (!stop.stop_requested()) {
      {
        std::unique_lock lock(mutex_);
        // The wait gives false when a stop is requested and no nudge is left.
        if (!wake_.wait(lock, stop, [this] { return nudged_; })) break;
        // Cleared before the checkpoint, so a commit that lands during it sets the flag again and
        // gets a checkpoint of its own.
        nudged_ = false;
      }
      try {
        // A passive checkpoint copies what it can without waiting for readers or writers, so it
        // does not hold up the main thread's commits.
        db->exec("PRAGMA wal_checkpoint(PASSIVE)");
        reported = false;
      } catch (const SQLite::Exception& failure) {
        // A run of failures is logged once; a success re-arms the warning.
        if (!reported) Log::Warning("A preference checkpoint failed: {}", failure.what());
        reported = true;
      }
      std::unique_lock lock(mutex_);
      // The condition is never true, so just the timeout or a stop ends this pause. Nudges
      // meanwhile stay in nudged_: after a commit at 0 ms has been checkpointed, those at 16 and
      // 32 ms share the next checkpoint, about 250 ms later.
      wake_.wait_for(lock, stop, kGather, [] { return false; });
    }
  }

  std::filesystem::path file_;
  std::string vfs_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  bool nudged_ = false;
  // Last, so that the thread starts when the members it uses exist.
  std::jthread thread_;
};

PreferenceStore::PreferenceStore(std::filesystem::path file, Options options)
    : file_(std::move(file)), options_(std::move(options)) {
  Open();
}

PreferenceStore::~PreferenceStore() {
  // Actions still waiting in afterCommit_ are not run here; they go with the object.
  if (!pending_.empty()) Write();
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return entries_.contains(key);
}

std::optional<std::string> PreferenceStore::GetString(std::string_view key) const {
  auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
  ReportOtherKind(key, "a text");
  return std::nullopt;
}

std::optional<std::int64_t> PreferenceStore::GetInt(std::string_view key) const {
  auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  if (const auto* whole = std::get_if<std::int64_t>(&found->second)) return *whole;
  ReportOtherKind(key, "a whole number");
  return std::nullopt;
}

void PreferenceStore::ReportOtherKind(std::string_view key, std::string_view wanted) const {
  // emplace() reports whether the key was new, which limits the warning to the first mismatch,
  // whichever kind was asked for.
  if (reportedKinds_.emplace(key).second) {
    Log::Warning("The preference {} is not {}; its default is used", key, wanted);
  }
}

void PreferenceStore::SetString(std::string_view key, std::string value) {
  Set(key, Entry(std::move(value)));
}

void PreferenceStore::SetInt(std::string_view key, std::int64_t value) {
  Set(key, Entry(value));
}

void PreferenceStore::DeleteKey(std::string_view key) {
  // An absent key queues nothing, so a needless deletion causes no transaction.
  if (HasKey(key)) Set(key, std::nullopt);
}

// Changes both maps together, so reads see the value before it is committed. A key has one pending
// change, the latest: setting it to 1, then to 2, then deleting it leaves a single deletion to
// write.
void PreferenceStore::Set(std::string_view key, std::optional<Entry> value) {
  if (value) {
    // Copied here because the value is moved into pending_ below.
    entries_.insert_or_assign(std::string(key), *value);
  } else if (auto found = entries_.find(key); found != entries_.end()) {
    entries_.erase(found);
  }
  if (auto found = pending_.find(key); found != pending_.end()) {
    found->second = std::move(value);
  } else {
    pending_.emplace(std::string(key), std::move(value));
  }
}

bool PreferenceStore::CommitFrame() {
  bool durable = pending_.empty() || Write();
  // After a failed write the actions stay queued and wait for a later commit that succeeds.
  if (durable) RunAfterCommit();
  return durable;
}

void PreferenceStore::AfterCommit(std::function<void()> action) {
  afterCommit_.push_back(std::move(action));
}

void PreferenceStore::RunAfterCommit() {
  // Actions added while these run wait for the next commit.
  auto actions = std::move(afterCommit_);
  // A moved-from vector has no guaranteed content; clearing it makes it empty for actions added
  // from now on.
  afterCommit_.clear();
  for (auto& action : actions) {
    // One failing action must not keep the others from running, as they have already left the
    // queue.
    try {
      action();
    } catch (const std::exception& failure) {
      Log::Exception("After the preferences were committed", failure);
    }
  }
}

// Opens and checks the file, creates the table if needed and fills `loaded`. The store's own maps
// are not touched, so a throw at any step leaves the caller's state as it was.
std::unique_ptr<PreferenceStore::Connection> PreferenceStore::Connect(
    std::map<std::string, Entry, std::less<>>& loaded) {
  auto connection = std::make_unique<Connection>(file_, options_.vfs);
  SQLite::Database& db = connection->db;
  db.exec("PRAGMA journal_mode=WAL");
  // Commits reach the log without a sync; the checkpointer syncs it. The automatic checkpoint is
  // only a safety net for a checkpointer that cannot run.
  db.exec("PRAGMA synchronous=NORMAL");
  db.exec("PRAGMA wal_autocheckpoint=10000");
  // Milliseconds to wait for a lock held by another connection, such as the checkpointer's, before
  // the call fails.
  db.exec("PRAGMA busy_timeout=50");
  SQLite::Statement check(db, "PRAGMA quick_check");
  if (!check.executeStep() || check.getColumn(0).getString() != "ok") {
    // Thrown with the damage code, so that the callers' handlers treat it like corruption found by
    // SQLite itself and move the file aside.
    throw SQLite::Exception("the integrity check failed", SQLITE_CORRUPT);
  }
  // The value column has no declared type, so texts and whole numbers keep their own kinds.
  db.exec(
      "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) "
      "WITHOUT ROWID");
  LoadRows<Entry>(db, loaded);
  // Preparing a statement needs the table, so this follows its creation.
  connection->upsert.emplace(db, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?, ?)");
  connection->erase.emplace(db, "DELETE FROM preferences WHERE key = ?");
  return connection;
}

void PreferenceStore::Open() {
  // The second attempt is for the fresh file after a damaged one was moved aside. Any other
  // failure, or a second one, falls back to reading without a connection, and Write() connects
  // later.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      std::map<std::string, Entry, std::less<>> loaded;
      connection_ = Connect(loaded);
      entries_ = std::move(loaded);
      checkpointer_ = std::make_unique<Checkpointer>(file_, options_.vfs);
      return;
    } catch (const SQLite::Exception& failure) {
      Disconnect();
      if (attempt == 0 && IsDamage(PrimaryCode(failure))) {
        MoveAside(failure.what());
        continue;
      }
      ReportFailure(PrimaryCode(failure), failure.what());
      LoadReadOnly();
      return;
    }
  }
}

void PreferenceStore::LoadReadOnly() {
  if (!std::filesystem::exists(file_)) return;
  // Without write access a write-ahead-log file can be neither made nor shared: read the file
  // as it stands.
  std::string uri = "file:";
  for (char c : file_.string()) {
    // These characters have a meaning in a URI and would cut the path short or alter it: "a#b"
    // becomes "a%23b".
    if (c == '%' || c == '?' || c == '#') {
      uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  try {
    SQLite::Database db(uri, SQLite::OPEN_READONLY | SQLite::OPEN_URI, 0, options_.vfs);
    LoadRows<Entry>(db, entries_);
  } catch (const SQLite::Exception& failure) {
    Log::Warning("Preferences in {} cannot be read either: {}", file_.string(), failure.what());
  }
}

void PreferenceStore::Disconnect() {
  // Resetting the checkpointer joins its thread and closes its connection, so that the main
  // connection is the last to close.
  checkpointer_.reset();
  connection_.reset();
}

void PreferenceStore::MoveAside(std::string_view reason) {
  Disconnect();
  std::filesystem::path aside = SetAsideName(file_, "damaged");
  // The log and its index move along under the new name; left behind, they would lie beside the
  // fresh file under the names SQLite looks for.
  for (std::string_view suffix : {"", "-wal", "-shm"}) {
    std::error_code ignored;
    std::filesystem::path from = WithSuffix(file_, suffix);
    if (std::filesystem::exists(from, ignored)) {
      std::filesystem::rename(from, WithSuffix(aside, suffix), ignored);
    }
  }
  Log::Error("The preference file {} is damaged ({}); it was moved to {} and a new one started",
             file_.string(), reason, aside.string());
}

// Stores all pending changes or none. A throw before the commit rolls the transaction back as it
// goes out of scope, and pending_ is cleared after the commit, so a failed attempt loses nothing.
bool PreferenceStore::Write() {
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      if (!connection_) {
        // The store could not be opened before: what is on disk now, overlaid by this run's
        // changes, becomes the state.
        std::map<std::string, Entry, std::less<>> loaded;
        auto connection = Connect(loaded);
        // With a=1 and b=2 on disk, and a=5 and a deletion of b pending, the state becomes a=5
        // alone.
        for (const auto& [key, value] : pending_) {
          if (value) {
            loaded.insert_or_assign(key, *value);
          } else {
            loaded.erase(key);
          }
        }
        entries_ = std::move(loaded);
        connection_ = std::move(connection);
        checkpointer_ = std::make_unique<Checkpointer>(file_, options_.vfs);
      }
      // Actions wait for this frame: it must be on disk, not only in the log, when they run.
      connection_->SyncEachCommit(!afterCommit_.empty());
      SQLite::Transaction transaction(connection_->db);
      for (const auto& [key, value] : pending_) {
        SQLite::Statement& statement = value ? *connection_->upsert : *connection_->erase;
        // Resetting after a failed step reports that step's error again; tryReset() returns it
        // instead of throwing, so an old failure does not spoil this attempt.
        statement.tryReset();
        statement.bind(1, key);
        if (value) {
          if (const auto* text = std::get_if<std::string>(&*value)) {
            // The statement borrows the text from pending_, which therefore must not change before
            // exec() has run.
            statement.bindNoCopy(2, *text);
          } else {
            statement.bind(2, static_cast<int64_t>(std::get<std::int64_t>(*value)));
          }
        }
        statement.exec();
      }
      transaction.commit();
      if (checkpointer_) checkpointer_->Nudge();
      pending_.clear();
      if (!reportedFailures_.empty()) {
        Log::Info("Preferences are saved to {} again", file_.string());
        // Forgotten after a success, so that the same kind of failure is logged again if it
        // returns.
        reportedFailures_.clear();
      }
      return true;
    } catch (const SQLite::Exception& failure) {
      if (attempt == 0 && IsDamage(PrimaryCode(failure))) {
        // Everything in memory goes into the fresh file.
        MoveAside(failure.what());
        // The fresh file is empty, so unchanged entries must be written too. Pending deletions
        // remain and simply match no row.
        for (const auto& [key, value] : entries_) pending_.insert_or_assign(key, value);
        continue;
      }
      ReportFailure(PrimaryCode(failure), failure.what());
      // The connection is kept, and the next commit tries the same changes again along with newer
      // ones.
      return false;
    }
  }
  return false;
}

void PreferenceStore::ReportFailure(int code, std::string_view what) {
  // The set holds primary codes, so variants of one failure count as the same kind.
  if (!reportedFailures_.insert(code).second) return;
  Log::Error(
      "Preferences cannot be saved to {} ({}); the game goes on with them in memory and tries "
      "again at the next commit",
      file_.string(), what);
}

}  // namespace Engine
