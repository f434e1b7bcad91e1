// Reading, buffering and committing. Opening and recovery live in sqlite_prefs_open.cpp.
#include "platform/prefs/sqlite_prefs_store.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include <fmt/ranges.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "platform/prefs/sqlite_prefs_aside.h"

namespace tp {
namespace {

// Exact equality, so that 0.0 → -0.0 still counts as a change while writing the same value
// every frame does not.
bool sameValue(const PrefValue& a, const PrefValue& b) {
  // The alternative has to match first: it makes an int 1 replaced by a float 1.0 a change, and it
  // keeps std::get<float>(b) below from throwing.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    // Comparing bits also makes a NaN equal to itself; with == a stored NaN would be marked dirty
    // again on each set().
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

void SqlitePrefStore::DbCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}
void SqlitePrefStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

SqlitePrefStore::~SqlitePrefStore() {
  stopWriter();  // what it was handed is committed first
  // The thread is already joined, so this does not block. It moves a failed batch's keys back to
  // dirty_, so the count in the warning includes them.
  waitForWriter();
  if (db_ && hasUnsavedChanges()) {
    spdlog::warn(
        "prefs: {}: closing with {} unsaved change(s); they are dropped. Call save() before "
        "closing to keep them.",
        path_.string(), dirty_.size() + pendingTables_.size() + (clearPending_ ? 1 : 0));
  }
}

// A batch handed to the writer counts as unsaved until its commit succeeds. Takes writerMutex_,
// which is not recursive, so a caller must not hold it.
bool SqlitePrefStore::hasUnsavedChanges() const {
  if (clearPending_ || !dirty_.empty() || !pendingTables_.empty()) return true;
  std::lock_guard lock(writerMutex_);
  return queued_.has_value() || writing_ || failed_.has_value();
}

// The pointer refers into values_: a later set() of the same key changes the value behind it, and
// deleteKey() or deleteAll() leaves it dangling.
const PrefValue* SqlitePrefStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void SqlitePrefStore::set(std::string_view key, PrefValue value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (sameValue(it->second, value)) return;
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  markDirty(key);
}

void SqlitePrefStore::markDirty(std::string_view key) {
  if (dirty_.find(key) != dirty_.end()) return;
  if (spareDirty_.empty()) {
    dirty_.emplace(key);
    return;
  }
  // A set's key is const while it is in the tree. Only an extracted node lets its string be
  // changed, so assign() has to come before insert().
  auto node = std::move(spareDirty_.back());
  spareDirty_.pop_back();
  node.value().assign(key);
  dirty_.insert(std::move(node));
}

void SqlitePrefStore::clearDirty() {
  while (!dirty_.empty()) spareDirty_.push_back(dirty_.extract(dirty_.begin()));
}

void SqlitePrefStore::deleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  // Marked even when absent here: the file may hold a row for it that was skipped as
  // unreadable at open, and deleting is how the player's data gets rid of it.
  markDirty(key);
}

// Earlier marks can go because emptying the table covers them. A key set afterwards is marked anew
// and written after the erase: deleteAll(), then set("a"), leaves the single row a. Replaced local
// tables stay pending.
void SqlitePrefStore::deleteAll() {
  values_.clear();
  clearDirty();
  clearPending_ = true;
}

void SqlitePrefStore::forEach(const Visitor& visit) const {
  for (const auto& [key, value] : values_) visit(key, value);
}

void SqlitePrefStore::setBusyTimeout(std::chrono::milliseconds timeout) {
  // Blocks while the writer is committing, since both use the same connection.
  std::lock_guard lock(dbMutex_);
  if (db_) sqlite3_busy_timeout(db_.get(), static_cast<int>(timeout.count()));
}

bool SqlitePrefStore::save() {
  if (!db_) {
    if (!failing_) {
      spdlog::error(
          "prefs: not saved: this session runs without a preferences file (see the error "
          "about {} at start-up); changes last until the game quits.",
          path_.string());
      failing_ = true;
    }
    return false;
  }
  // An older batch must land before this commit, or the writer could put its older values over the
  // newer ones. The wait also brings back the keys of a failed batch, so they are part of this
  // save.
  waitForWriter();
  if (!hasUnsavedChanges()) return true;

  std::string error;
  const std::vector<std::string> copyFirst = takeOverwrittenUnreadable();
  std::lock_guard db(dbMutex_);
  // The copy comes first and the commit depends on it: if the copy fails, no row is touched. It
  // also has to run before BEGIN, because VACUUM cannot run inside a transaction.
  if (keepCopyOfUnreadable(copyFirst, error) && commitPending(error)) {
    if (failing_) spdlog::info("prefs: {}: saved again after earlier failures.", path_.string());
    failing_ = false;
    clearDirty();
    clearPending_ = false;
    pendingTables_.clear();  // the file holds them now; reads go there
    return true;
  }
  // Nothing of this attempt may stay half-applied: the whole batch goes again next time.
  if (sqlite3_get_autocommit(db_.get()) == 0) {
    // Autocommit is off only while a transaction is open. If the copy or BEGIN failed, or SQLite
    // already rolled back by itself, there is nothing to undo here.
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
  }
  // These keys were taken out above. Back in the set, they make the retry take its copy before
  // writing over them.
  unreadable_.insert(copyFirst.begin(), copyFirst.end());
  if (!failing_) {
    spdlog::error(
        "prefs: could not save {}: {}. The changes are kept and every later save() retries; "
        "check free disk space and that no other program holds the file open.",
        path_.string(), error);
    failing_ = true;
  }
  return false;
}

void SqlitePrefStore::saveSoon() {
  // The writer commits key rows only, so a pending deleteAll() or table replacement goes through
  // save(), as does a SQLite built without thread support, whose connection must not be used from
  // two threads.
  if (!db_ || clearPending_ || !pendingTables_.empty() || sqlite3_threadsafe() == 0) {
    save();
    return;
  }
  Batch batch;
  {
    std::lock_guard lock(writerMutex_);
    if (failed_) {  // the writer failed last time: those keys go again with this batch
      for (const auto& [key, value] : failed_->batchRows()) markDirty(key);
      unreadable_.insert(failed_->copyFirst.begin(), failed_->copyFirst.end());
      failed_.reset();
    }
    if (dirty_.empty()) return;
    batch.rows = std::move(spareRows_);
    spareRows_.clear();
  }
  batch.copyFirst = takeOverwrittenUnreadable();
  // Only ever grows. With 10 kept rows and 3 dirty keys, the loop fills the first 3 and leaves
  // used at 3; batchRows() hides the other 7, which keep their room.
  if (batch.rows.size() < dirty_.size()) batch.rows.resize(dirty_.size());
  for (const std::string& key : dirty_) {
    auto& [rowKey, rowValue] = batch.rows[batch.used++];
    rowKey.assign(key);  // in the room a kept row's key already has
    if (const auto it = values_.find(key); it == values_.end())
      rowValue.reset();
    else
      rowValue = it->second;
  }
  // From here the batch is the record of these changes. If its commit fails, the keys return
  // through failed_.
  clearDirty();
  {
    std::lock_guard lock(writerMutex_);
    if (queued_) {
      // Not started yet: one batch, the newer value of each key winning.
      std::map<std::string, std::optional<PrefValue>, std::less<>> merged(queued_->batchRows().begin(),
                                                                          queued_->batchRows().end());
      // Queued a=1, b=2 and a new batch with a=3 and c deleted become a=3, b=2 and c deleted.
      for (const auto& [key, value] : batch.batchRows()) merged.insert_or_assign(key, value);
      queued_->rows.assign(merged.begin(), merged.end());
      queued_->used = queued_->rows.size();
      queued_->copyFirst.insert(queued_->copyFirst.end(), batch.copyFirst.begin(), batch.copyFirst.end());
    } else {
      queued_ = std::move(batch);
    }
    // The new thread first waits for writerMutex_, so it cannot look at queued_ before this block
    // ends.
    if (!writer_.joinable()) writer_ = std::thread(&SqlitePrefStore::writerLoop, this);
  }
  writerWake_.notify_all();
}

void SqlitePrefStore::writerLoop() {
  std::unique_lock lock(writerMutex_);
  for (;;) {
    writerWake_.wait(lock, [this] { return stopping_ || queued_.has_value(); });
    if (!queued_) return;  // stopping, and nothing left to write
    Batch batch = std::move(*queued_);
    // A moved-from optional still holds a value; without the reset the loop would take the same
    // batch again.
    queued_.reset();
    // Set under the same lock that emptied queued_, so a waiter cannot find both clear while this
    // batch is still in hand.
    writing_ = true;
    // Released during the disk work, so saveSoon() can queue the next batch without waiting for
    // this commit.
    lock.unlock();

    std::string error;
    bool ok = false;
    {
      std::lock_guard db(dbMutex_);
      ok = keepCopyOfUnreadable(batch.copyFirst, error) && commitRows(batch.batchRows(), false, false, error);
      if (!ok && sqlite3_get_autocommit(db_.get()) == 0) {
        sqlite3_step(rollback_.get());
        sqlite3_reset(rollback_.get());
      }
    }
    if (!ok && !writerFailing_) {
      spdlog::error(
          "prefs: could not save {}: {}. The changes are kept and every later save retries; check free "
          "disk space and that no other program holds the file open.",
          path_.string(), error);
    } else if (ok && writerFailing_) {
      spdlog::info("prefs: {}: saved again after earlier failures.", path_.string());
    }
    writerFailing_ = !ok;

    lock.lock();
    writing_ = false;
    if (!ok) {
      // An earlier failure may still be here: a batch queued while the first was being written can
      // fail too before the main thread collects either. The rows are therefore appended.
      if (!failed_)
        failed_ = Batch{};  // not emplace(): clang 14 cannot yet see Batch default-constructible here
      // Cuts off the leftover rows past used; otherwise the appended ones would land behind them
      // and stale rows would count as part of the batch.
      failed_->rows.resize(failed_->used);
      failed_->rows.insert(failed_->rows.end(), batch.batchRows().begin(), batch.batchRows().end());
      failed_->used = failed_->rows.size();
      failed_->copyFirst.insert(failed_->copyFirst.end(), batch.copyFirst.begin(), batch.copyFirst.end());
    } else if (batch.rows.size() > spareRows_.size()) {
      spareRows_ = std::move(batch.rows);  // the next batch fills these rows in place
    }
    writerWake_.notify_all();
  }
}

void SqlitePrefStore::waitForWriter() {
  std::unique_lock lock(writerMutex_);
  writerWake_.wait(lock, [this] { return !queued_ && !writing_; });
  if (failed_) {
    // Only the keys come back, not the batch's values; the next save reads values_ again. If
    // coins=5 failed and coins has since become 7, then 7 is written, and a key deleted meanwhile
    // is deleted in the file.
    for (const auto& [key, value] : failed_->batchRows()) markDirty(key);
    unreadable_.insert(failed_->copyFirst.begin(), failed_->copyFirst.end());
    failed_.reset();
  }
}

bool SqlitePrefStore::waitForSaves() {
  {
    std::unique_lock lock(writerMutex_);
    writerWake_.wait(lock, [this] { return !queued_ && !writing_; });
    // Checked before waitForWriter() clears failed_, which would erase the evidence of the
    // failure. The block ends first because that call locks the same mutex.
    if (!failed_) return true;
  }
  waitForWriter();  // takes the failed batch's keys back, to go again with the next save
  return false;
}

void SqlitePrefStore::stopWriter() {
  {
    std::lock_guard lock(writerMutex_);
    // Changed under the lock so the writer cannot miss it between testing its condition and going
    // to sleep. A batch still queued is committed before the loop ends.
    stopping_ = true;
  }
  writerWake_.notify_all();
  if (writer_.joinable()) writer_.join();
}

// Must run before dirty_ is cleared, since it decides by those marks. With a and b unreadable and
// b and c dirty, it returns b and leaves a; a pending deleteAll() takes every key. A caller whose
// save fails has to put them back.
std::vector<std::string> SqlitePrefStore::takeOverwrittenUnreadable() {
  std::vector<std::string> keys;
  for (auto it = unreadable_.begin(); it != unreadable_.end();) {
    if (clearPending_ || dirty_.contains(*it)) {
      keys.push_back(*it);
      it = unreadable_.erase(it);
    } else {
      ++it;
    }
  }
  return keys;
}

bool SqlitePrefStore::keepCopyOfUnreadable(const std::vector<std::string>& keys, std::string& error) {
  if (keys.empty()) return true;
  const std::optional<std::filesystem::path> copy = freeAsideName(path_, "unreadable", error);
  if (!copy) return false;
  // VACUUM INTO writes a consistent copy of the file as committed, in one go, outside any transaction.
  Stmt vacuum;
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db_.get(), "VACUUM INTO ?1", -1, &raw, nullptr);
  vacuum.reset(raw);
  const std::string target = copy->string();
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(raw, 1, target.c_str(), -1, SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_step(raw);
  // rc keeps the first failure, so a failed prepare or bind ends up here as well as a failed step.
  if (rc != SQLITE_DONE) {
    error = fmt::format("cannot keep a copy of the rows it could not read as {}: {} (code {})", target,
                        sqlite3_errmsg(db_.get()), rc);
    return false;
  }
  spdlog::warn(
      "prefs: {}: this save writes over row(s) the game could not read as they were ({}); the store as "
      "it was is kept as {}.",
      path_.string(), fmt::join(keys, ", "), target);
  return true;
}

// Builds the rows from the current values_; a dirty key that is absent there becomes a delete.
bool SqlitePrefStore::commitPending(std::string& error) {
  Rows rows;
  rows.reserve(dirty_.size());
  for (const std::string& key : dirty_) {
    const auto it = values_.find(key);
    rows.emplace_back(key, it == values_.end() ? std::nullopt : std::optional<PrefValue>(it->second));
  }
  return commitRows(rows, clearPending_, true, error);
}

// The caller holds dbMutex_. A false return can leave the transaction open, with part of the rows
// applied, and the caller must roll it back.
bool SqlitePrefStore::commitRows(std::span<const Row> rows, bool clear, bool tables, std::string& error) {
  sqlite3* db = db_.get();
  auto run = [&](sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    // The message is read before the reset, while it still belongs to this step. The reset itself
    // is needed on failure too: a statement that has been stepped cannot be bound again until
    // then.
    if (rc != SQLITE_DONE) error = fmt::format("{} (code {})", sqlite3_errmsg(db), rc);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
  };
  auto bindText = [&](sqlite3_stmt* st, int col, std::string_view text) {
    // SQLITE_STATIC: the text outlives the step that reads it.
    const int rc = sqlite3_bind_text(st, col, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK) error = fmt::format("cannot store a value of {} bytes (code {})", text.size(), rc);
    return rc == SQLITE_OK;
  };

  if (!run(begin_.get())) return false;
  // Has to precede the rows, or it would delete what they just wrote.
  if (clear && !run(eraseAll_.get())) return false;
  for (const auto& [key, value] : rows) {
    if (!value) {
      if (!bindText(erase_.get(), 1, key) || !run(erase_.get())) return false;
      continue;
    }
    sqlite3_stmt* up = upsert_.get();
    bool bound = bindText(up, 1, key) && bindText(up, 2, prefTypeName(prefTypeOf(*value)));
    if (const int64_t* i = std::get_if<int64_t>(&*value)) {
      sqlite3_bind_int64(up, 3, *i);
    } else if (const float* f = std::get_if<float>(&*value)) {
      // Widening a float to double is exact, so narrowing it again gives the same number.
      sqlite3_bind_double(up, 3, *f);
    } else {
      bound = bound && bindText(up, 3, std::get<std::string>(*value));
    }
    if (!bound || !run(up)) return false;
  }
  if (tables) {
    for (const auto& [name, pending] : pendingTables_) {
      if (!writeTable(pending, error)) return false;
    }
  }
  // COMMIT can itself fail, for example on a full disk, so its result decides whether the save
  // counts.
  return run(commit_.get());
}

}  // namespace tp
