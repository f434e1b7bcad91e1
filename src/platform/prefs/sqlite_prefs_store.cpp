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
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

void SqlitePrefStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqlitePrefStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SqlitePrefStore::~SqlitePrefStore() {
  if (db_ && hasUnsavedChanges()) {
    spdlog::warn("prefs: {}: closing with {} unsaved change(s); they are dropped. Call save() before "
                 "closing to keep them.",
                 path_.string(), dirty_.size() + pendingTables_.size() + (clearPending_ ? 1 : 0));
  }
}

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
  dirty_.emplace(key);
}

void SqlitePrefStore::deleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  // Marked even when absent here: the file may hold a row for it that was skipped as
  // unreadable at open, and deleting is how the player's data gets rid of it.
  dirty_.emplace(key);
}

void SqlitePrefStore::deleteAll() {
  values_.clear();
  dirty_.clear();
  clearPending_ = true;
}

void SqlitePrefStore::forEach(const Visitor& visit) const {
  for (const auto& [key, value] : values_) visit(key, value);
}

void SqlitePrefStore::setBusyTimeout(std::chrono::milliseconds timeout) {
  if (db_) sqlite3_busy_timeout(db_.get(), static_cast<int>(timeout.count()));
}

bool SqlitePrefStore::save() {
  if (!db_) {
    if (!failing_) {
      spdlog::error("prefs: not saved: this session runs without a preferences file (see the error "
                    "about {} at start-up); changes last until the game quits.",
                    path_.string());
      failing_ = true;
    }
    return false;
  }
  if (!hasUnsavedChanges()) return true;

  std::string error;
  if (keepCopyOfUnreadable(error) && commitPending(error)) {
    if (failing_) spdlog::info("prefs: {}: saved again after earlier failures.", path_.string());
    failing_ = false;
    dirty_.clear();
    clearPending_ = false;
    pendingTables_.clear();  // the file holds them now; reads go there
    return true;
  }
  // Nothing of this attempt may stay half-applied: the whole batch goes again next time.
  if (sqlite3_get_autocommit(db_.get()) == 0) {
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
  }
  if (!failing_) {
    spdlog::error("prefs: could not save {}: {}. The changes are kept and every later save() retries; "
                  "check free disk space and that no other program holds the file open.",
                  path_.string(), error);
    failing_ = true;
  }
  return false;
}

bool SqlitePrefStore::keepCopyOfUnreadable(std::string& error) {
  if (unreadable_.empty()) return true;
  bool overwrites = clearPending_;
  for (const std::string& key : dirty_) overwrites = overwrites || unreadable_.contains(key);
  if (!overwrites) return true;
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
  if (rc != SQLITE_DONE) {
    error = fmt::format("cannot keep a copy of the rows it could not read as {}: {} (code {})", target,
                        sqlite3_errmsg(db_.get()), rc);
    return false;
  }
  std::vector<std::string> keys;
  for (const std::string& key : unreadable_)
    if (clearPending_ || dirty_.contains(key)) keys.push_back(key);
  spdlog::warn("prefs: {}: this save writes over row(s) the game could not read as they were ({}); the store as "
               "it was is kept as {}.",
               path_.string(), fmt::join(keys, ", "), target);
  unreadable_.clear();  // one copy holds them all
  return true;
}

bool SqlitePrefStore::commitPending(std::string& error) {
  sqlite3* db = db_.get();
  auto run = [&](sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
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
  if (clearPending_ && !run(eraseAll_.get())) return false;
  for (const std::string& key : dirty_) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
      if (!bindText(erase_.get(), 1, key) || !run(erase_.get())) return false;
      continue;
    }
    sqlite3_stmt* up = upsert_.get();
    bool bound = bindText(up, 1, key) && bindText(up, 2, prefTypeName(prefTypeOf(it->second)));
    if (const int64_t* i = std::get_if<int64_t>(&it->second)) {
      sqlite3_bind_int64(up, 3, *i);
    } else if (const float* f = std::get_if<float>(&it->second)) {
      sqlite3_bind_double(up, 3, *f);
    } else {
      bound = bound && bindText(up, 3, std::get<std::string>(it->second));
    }
    if (!bound || !run(up)) return false;
  }
  for (const auto& [name, pending] : pendingTables_) {
    if (!writeTable(pending, error)) return false;
  }
  return run(commit_.get());
}

}  // namespace tp
