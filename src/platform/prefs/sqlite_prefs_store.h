// SqlitePrefStore: the player's preferences on disk, in `<data folder>/prefs.sqlite3`. The file
// owns the truth between runs; while the game runs this object holds every value in memory
// and the file only changes on save(), which commits all pending writes in one transaction.
//
// Table: prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','string')),
// value). Values keep their natural SQLite storage class (INTEGER, REAL, TEXT). The game's own
// local tables (named local_...) sit beside it, one SQLite table each, declared by LocalTable;
// save() rewrites a replaced one whole (dropped and created again in its declared shape) in the
// same transaction as the prefs rows. Other tables in the file are left alone.
// Journal is WAL with synchronous=FULL: a save() that returned true survives power loss, not just
// a crash of the game (offline earnings are paid from the last saved quit time). That fsync can
// take milliseconds, so the autosave uses saveSoon(): the changed keys are copied and committed by
// the store's own writer thread, and the frame goes on. Everything else about the store stays on
// the main thread; the writer only ever commits key rows.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/prefs/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tp {

class SqlitePrefStore final : public PrefStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

  // Opens or creates the store, creating `dataDir` if needed. Never returns null:
  // - a file whose only damage is in an index (PRAGMA integrity_check; quick_check does not see
  //   it) is copied aside as prefs.sqlite3.corrupt-YYYYMMDD-HHMMSS and mended in place: the prefs
  //   table rebuilt from its rows, the newest value of each key kept, every index rebuilt;
  // - a -wal file that is not this database's own log (its prefs table would be replaced) is moved
  //   aside with the database, and the database as it was without that log is copied back;
  // - a file that is not a usable prefs database (not SQLite, corrupt, failing integrity_check,
  //   or a prefs table of another shape) is renamed to prefs.sqlite3.corrupt-YYYYMMDD-HHMMSS,
  //   with its -wal, -shm or -journal files, and a fresh store takes its place;
  // - if no store can be opened at all (folder not writable, no room, file held by another
  //   program) the result keeps values in memory only and every save() returns false.
  // - a -wal or -journal file whose database is missing or empty is renamed the same way
  //   (SQLite would delete it), and the store starts fresh;
  // - tables other than prefs and local_..., or a schema version (user_version) above 0, come
  //   from a newer game: they are logged and left exactly as they are, and the prefs table is used.
  // A row whose value is plainly a number stored in the wrong form (an int as the text '8505' or
  // '8505.5', or as the real 8505.5) is read as that number (8505), with a warning. Other rows with
  // an unknown type or a value of the wrong kind are skipped, with a warning. Either way, and for a
  // key the game reads as another type, the row is never written over without a copy: the save
  // that first would copies the whole store to prefs.sqlite3.unreadable-YYYYMMDD-HHMMSS first.
  // `message`, when given, receives what went wrong in words, or "" when nothing did.
  static std::unique_ptr<SqlitePrefStore> open(const std::filesystem::path& dataDir,
                                               std::string* message = nullptr);

  // Unsaved writes are dropped (with a warning): the game decides when to save.
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  const PrefValue* find(std::string_view key) const override;
  void set(std::string_view key, PrefValue value) override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  bool save() override;
  // The changed keys are handed to the writer thread (started on first use) and committed there in
  // one transaction; a change to a local table, a deleteAll() or a store without a file saves at
  // once instead, as save() does.
  void saveSoon() override;
  bool waitForSaves() override;
  void forEach(const Visitor& visit) const override;

  // How long save() waits for another connection's lock before failing; default 2 s.
  void setBusyTimeout(std::chrono::milliseconds timeout);
  // False for the memory-only fallback that open() returns when the disk is unusable.
  bool isPersistent() const { return db_ != nullptr; }
  // True while some write, delete or table replacement has not reached the file yet.
  bool hasUnsavedChanges() const;
  const std::filesystem::path& filePath() const { return path_; }

 protected:
  std::string location() const override { return path_.string(); }
  // Buffered until save(); reads prefer what is pending, then the file (see sqlite_local_tables.cpp).
  void storeTable(const LocalTable& table, std::vector<TableRow> rows) override;
  std::vector<TableRow> loadTable(const LocalTable& table) const override;

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
  enum class OpenResult { Ok, Unusable, Failed };
  class Opener;

  explicit SqlitePrefStore(std::filesystem::path path) : path_(std::move(path)) {}
  struct PendingTable {
    LocalTable table;
    std::vector<TableRow> rows;
  };

  // Key rows to commit: each key with its value, or nullopt to delete it.
  using Row = std::pair<std::string, std::optional<PrefValue>>;
  using Rows = std::vector<Row>;
  struct Batch {
    // The first `used` rows are the batch; rows after them are kept from an earlier batch, with
    // their strings' room, for the next one to fill in place.
    Rows rows;
    size_t used = 0;
    std::vector<std::string> copyFirst;  // unreadable keys it writes over: copy the file first
    std::span<const Row> batchRows() const { return {rows.data(), used}; }
  };

  bool commitPending(std::string& error);
  // The rows (and table replacements, from the main thread only) in one transaction.
  bool commitRows(std::span<const Row> rows, bool clear, bool tables, std::string& error);
  // Before a save writes over rows the game could not read as they were: a copy of the whole file.
  bool keepCopyOfUnreadable(const std::vector<std::string>& keys, std::string& error);
  // The unreadable keys that writing `dirty_` (and a pending deleteAll) would overwrite; taken out.
  std::vector<std::string> takeOverwrittenUnreadable();
  void writerLoop();
  // Waits until the writer has nothing queued or running, then takes back a failed batch's keys.
  void waitForWriter();
  void stopWriter();
  void noteMistyped(std::string_view key) const override { unreadable_.emplace(key); }
  // Inside the open transaction: `pending` replaces its table in the file.
  bool writeTable(const PendingTable& pending, std::string& error);
  void closeToMemoryOnly();

  std::filesystem::path path_;
  std::map<std::string, PrefValue, std::less<>> values_;
  // Keys whose on-disk row must be rewritten (present in values_) or deleted (absent).
  std::set<std::string, std::less<>> dirty_;
  // Nodes of keys saved since, kept for the next keys marked: every autosave marks mostly the same
  // keys again, and a kept node's string has room for one, so marking allocates nothing.
  std::vector<std::set<std::string, std::less<>>::node_type> spareDirty_;
  void markDirty(std::string_view key);
  void clearDirty();
  bool clearPending_ = false;  // deleteAll() not yet committed: empty the table first
  // Keys whose row in the file is not what the game read (skipped, salvaged, or read as another
  // type): copied aside before the first save that writes over one of them.
  mutable std::set<std::string, std::less<>> unreadable_;
  // Replaced local tables not yet committed, by name. Without a file they stay here for good,
  // which is what makes the memory-only fallback keep them for the session.
  std::map<std::string, PendingTable, std::less<>> pendingTables_;
  bool failing_ = false;  // the last save() failed; the error is logged once per streak
  // The writer thread and what it shares with the main thread (under writerMutex_).
  std::thread writer_;
  mutable std::mutex writerMutex_;
  std::condition_variable writerWake_;
  std::optional<Batch> queued_;  // handed over, not yet started
  Rows spareRows_;               // a committed batch's rows, given back for the next batch to fill
  std::optional<Batch> failed_;  // committed in vain: its keys go back to dirty_
  bool writing_ = false;
  bool stopping_ = false;
  bool writerFailing_ = false;  // the writer's own streak of failures, logged once
  // Held by whoever uses the connection: the writer while it commits, the main thread otherwise.
  mutable std::mutex dbMutex_;
  // Declared after db_ so the statements are finalized before the connection closes.
  Db db_;
  Stmt begin_, commit_, rollback_, upsert_, erase_, eraseAll_;
};

}  // namespace tp
