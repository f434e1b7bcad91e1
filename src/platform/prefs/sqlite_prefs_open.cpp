// Opening the prefs file: checking it before trusting it, loading every row, and putting a
// broken file aside so the player starts fresh instead of crashing or losing it silently.
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <climits>
#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "platform/prefs/sqlite_prefs_aside.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace tp {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL "
    "CHECK (type IN ('int','float','string')), value)";
// Skipped rows are each named up to this many; beyond it only counted, to keep the log readable.
constexpr size_t kMaxRowWarnings = 20;

bool isCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

const char* storageClassName(int kind) {
  switch (kind) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "NULL";
  }
}

// A number written as text ("8505", " 8505.5"): the whole text must be the number, nothing else.
std::optional<double> numberInText(sqlite3_stmt* row, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, col));
  const auto size = static_cast<size_t>(sqlite3_column_bytes(row, col));
  if (!text || size == 0 || size > 64) return std::nullopt;
  std::string_view t(text, size);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A whole number from a real one, towards zero, when it fits in 64 bits.
std::optional<int64_t> wholeOf(double v) {
  // 2^63 exactly is the first double beyond INT64_MAX.
  if (!std::isfinite(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0) return std::nullopt;
  return static_cast<int64_t>(std::trunc(v));
}

// The value in column `col` as `type`, or nullopt with `why` filled in. Each type keeps its
// natural storage class; a float may also come back as an integer (SQLite stores 2.0 that way
// when a person edits the file by hand). What is plainly a number of the wrong storage class is
// read as that number, with `salvaged` saying so.
std::optional<PrefValue> readValue(PrefType type, sqlite3_stmt* row, int col, std::string& why,
                                   std::string& salvaged) {
  const int kind = sqlite3_column_type(row, col);
  switch (type) {
    case PrefType::Int:
      if (kind == SQLITE_INTEGER) return PrefValue{int64_t{sqlite3_column_int64(row, col)}};
      // Plainly a number, in the wrong form (a real, or text): its whole part is kept.
      if (kind == SQLITE_FLOAT || kind == SQLITE_TEXT) {
        const std::optional<double> v =
            kind == SQLITE_FLOAT ? std::optional<double>(sqlite3_column_double(row, col)) : numberInText(row, col);
        if (const std::optional<int64_t> whole = v ? wholeOf(*v) : std::nullopt) {
          salvaged = fmt::format("an int value is stored as {} {}; read as {}", storageClassName(kind),
                                 kind == SQLITE_TEXT ? fmt::format("'{}'", reinterpret_cast<const char*>(
                                                                               sqlite3_column_text(row, col)))
                                                     : fmt::format("{}", *v),
                                 *whole);
          return PrefValue{*whole};
        }
      }
      break;
    case PrefType::Float:
      if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER || kind == SQLITE_TEXT) {
        const std::optional<double> got =
            kind == SQLITE_TEXT ? numberInText(row, col) : std::optional<double>(sqlite3_column_double(row, col));
        if (!got) break;
        const double v = *got;
        if (!(std::isinf(v) || std::fabs(v) <= FLT_MAX)) {
          why = fmt::format("{} is beyond the range of a float", v);
          return std::nullopt;
        }
        if (kind == SQLITE_TEXT)
          salvaged = fmt::format("a float value is stored as text '{}'; read as {}",
                                 reinterpret_cast<const char*>(sqlite3_column_text(row, col)), static_cast<float>(v));
        return PrefValue{static_cast<float>(v)};
      }
      break;
    case PrefType::String:
      if (kind == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, col));
        return PrefValue{std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, col)))};
      }
      break;
  }
  why = fmt::format("a {} value is stored as {}", prefTypeName(type), storageClassName(kind));
  return std::nullopt;
}

}  // namespace

// One attempt at opening path_ into the store. On anything but Ok the caller closes the store;
// `why` then says what failed, in words fit for the log.
class SqlitePrefStore::Opener {
 public:
  Opener(SqlitePrefStore& store, std::string& why, std::vector<std::string>& skipped, std::vector<std::string>& notes)
      : s_(store), why_(why), skipped_(skipped), notes_(notes) {}

  OpenResult run() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(s_.path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    s_.db_.reset(raw);  // a handle comes back even on failure, holding the message, and must be closed
    db_ = raw;
    if (rc != SQLITE_OK) return fail(rc, "opening");
    sqlite3_extended_result_codes(db_, 1);
    // A "name" that is no column must be an error, not the string 'name': local tables are read
    // by their column names, and a table of another shape must be noticed.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_busy_timeout(db_, static_cast<int>(kDefaultBusyTimeout.count()));
    // Until the file has passed its checks, closing must not fold the -wal into it: a broken
    // file is moved aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    if (OpenResult r = quickCheck(); r != OpenResult::Ok) return r;
    if (!exec(kCreateTable, "creating the prefs table")) return result_;
    if (OpenResult r = prepareAll(); r != OpenResult::Ok) return r;
    if (OpenResult r = loadRows(); r != OpenResult::Ok) return r;
    if (OpenResult r = noteForeignSchema(); r != OpenResult::Ok) return r;
    // Only now, with the file known good, switch journaling: this rewrites the header.
    if (OpenResult r = enableWal(); r != OpenResult::Ok) return r;
    if (!exec("PRAGMA synchronous=FULL", "setting synchronous=FULL")) return result_;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
  }

 private:
  // Corruption makes the file Unusable (moved aside); anything else (locks, permissions,
  // a full disk) is Failed and the file is left untouched.
  OpenResult fail(int rc, std::string_view step, OpenResult kind = OpenResult::Failed) {
    const char* detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    why_ = fmt::format("{} failed: {} (code {})", step, detail, rc);
    result_ = isCorruption(rc) ? OpenResult::Unusable : kind;
    return result_;
  }

  bool exec(const char* sql, std::string_view step) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc, step);
    return rc == SQLITE_OK;
  }

  // `kind` is what a plain SQL error means here: for our fixed statements against the prefs
  // table it can only be a table of another shape, which makes the file unusable.
  bool prepare(const char* sql, Stmt& out, OpenResult kind) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    if (rc == SQLITE_OK) return true;
    fail(rc, fmt::format("preparing \"{}\"", sql), (rc & 0xff) == SQLITE_ERROR ? kind : OpenResult::Failed);
    return false;
  }

  OpenResult quickCheck() {
    Stmt check;
    if (!prepare("PRAGMA quick_check", check, OpenResult::Failed)) return result_;
    std::string report;
    int rc;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
      const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      if (!report.empty()) report += "; ";
      report += line ? line : "";
    }
    if (rc != SQLITE_DONE) return fail(rc, "PRAGMA quick_check");
    if (report != "ok") {
      why_ = fmt::format("PRAGMA quick_check reported: {}", report);
      return result_ = OpenResult::Unusable;
    }
    return OpenResult::Ok;
  }

  OpenResult prepareAll() {
    const OpenResult shape = OpenResult::Unusable;
    const bool ok =
        prepare("BEGIN IMMEDIATE", s_.begin_, OpenResult::Failed) &&
        prepare("COMMIT", s_.commit_, OpenResult::Failed) && prepare("ROLLBACK", s_.rollback_, OpenResult::Failed) &&
        prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                s_.upsert_, shape) &&
        prepare("DELETE FROM prefs WHERE key = ?1", s_.erase_, shape) &&
        prepare("DELETE FROM prefs", s_.eraseAll_, shape);
    return ok ? OpenResult::Ok : result_;
  }

  OpenResult loadRows() {
    Stmt rows;
    if (!prepare("SELECT key, type, value FROM prefs", rows, OpenResult::Unusable)) return result_;
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) loadRow(rows.get());
    if (rc != SQLITE_DONE) return fail(rc, "reading the prefs table");
    return OpenResult::Ok;
  }

  void loadRow(sqlite3_stmt* row) {
    // Types first: asking for text converts the column in place.
    const int keyKind = sqlite3_column_type(row, 0);
    std::string key;
    if (keyKind == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
      key.assign(text, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    }
    const std::string typeName =
        sqlite3_column_type(row, 1) == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_column_text(row, 1)) : "";
    std::string why, salvaged;
    std::optional<PrefValue> value;
    if (keyKind != SQLITE_TEXT) {
      why = fmt::format("the key is {}, not text", storageClassName(keyKind));
    } else if (const std::optional<PrefType> type = prefTypeFromName(typeName)) {
      value = readValue(*type, row, 2, why, salvaged);
    } else {
      why = fmt::format("unknown type '{}' (expected int, float or string)", typeName);
    }
    // A row that is not exactly as the game writes it is copied before the game first writes over it.
    if (keyKind == SQLITE_TEXT && (!value || !salvaged.empty())) s_.unreadable_.insert(key);
    if (value) {
      if (!salvaged.empty()) {
        spdlog::warn("prefs: {}: key '{}': {}.", s_.path_.string(), key, salvaged);
        notes_.push_back(fmt::format("{}: key '{}': {}", s_.path_.string(), key, salvaged));
      }
      s_.values_.emplace(key, std::move(*value));
    } else {
      skipped_.push_back(fmt::format("key '{}': {}", key, why));
    }
  }

  OpenResult enableWal() {
    Stmt mode;
    if (!prepare("PRAGMA journal_mode=WAL", mode, OpenResult::Failed)) return result_;
    const int rc = sqlite3_step(mode.get());
    if (rc != SQLITE_ROW) return fail(rc, "PRAGMA journal_mode=WAL");
    const auto* got = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
    if (std::string_view(got ? got : "") != "wal") {
      // Still safe (the rollback journal is atomic too), only slower; another program may
      // hold the file in its own mode.
      spdlog::warn("prefs: {}: journal mode stays '{}' instead of 'wal'; saving still works.",
                   s_.path_.string(), got ? got : "");
    }
    return OpenResult::Ok;
  }

  // A newer game may add tables or raise the schema version while keeping the prefs table as it
  // is: its values are read, and what this version does not know is left exactly as it was, so
  // going back to the newer game loses nothing. Tables named local_... (GLOB: case and '_' exact)
  // are this game's own (LocalTable), read when the game asks for them.
  OpenResult noteForeignSchema() {
    Stmt tables, version;
    if (!prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'prefs' AND name NOT LIKE "
                 "'sqlite!_%' ESCAPE '!' AND name NOT GLOB 'local_*' ORDER BY name",
                 tables, OpenResult::Failed) ||
        !prepare("PRAGMA user_version", version, OpenResult::Failed))
      return result_;
    std::vector<std::string> names;
    int rc;
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
      names.emplace_back(name ? name : "");
    }
    if (rc != SQLITE_DONE) return fail(rc, "listing the tables");
    if ((rc = sqlite3_step(version.get())) != SQLITE_ROW) return fail(rc, "PRAGMA user_version");
    const int schema = sqlite3_column_int(version.get(), 0);
    if (names.empty() && schema == 0) return OpenResult::Ok;
    const std::string note = fmt::format(
        "{} was probably written by a newer version of the game (schema version {}, tables this version does not use: "
        "{}); its preferences are read and saved as usual and those parts are kept as they are.",
        s_.path_.string(), schema, names.empty() ? "none" : fmt::format("{}", fmt::join(names, ", ")));
    spdlog::info("prefs: {}", note);  // nothing is wrong: the file is used as it is
    notes_.push_back(note);
    return OpenResult::Ok;
  }

  SqlitePrefStore& s_;
  std::string& why_;
  std::vector<std::string>& skipped_;
  std::vector<std::string>& notes_;
  sqlite3* db_ = nullptr;
  OpenResult result_ = OpenResult::Failed;
};

void SqlitePrefStore::closeToMemoryOnly() {
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  upsert_.reset();
  erase_.reset();
  eraseAll_.reset();
  db_.reset();
  values_.clear();
  dirty_.clear();
  clearPending_ = false;
  pendingTables_.clear();
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::open(const fs::path& dataDir, std::string* message) {
  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(dataDir / kFileName));
  const std::string file = store->path_.string();
  std::vector<std::string> notes;  // what the caller is told, one sentence each
  std::vector<std::string> skipped;
  std::string why;

  std::error_code ec;
  fs::create_directories(dataDir, ec);
  OpenResult result = OpenResult::Failed;
  std::vector<std::string> companions = sqliteCompanionsOf(store->path_);
  if (ec) {
    why = fmt::format("cannot create the folder {}: {}", dataDir.string(), ec.message());
  } else {
    std::string orphanNote;
    if (putOrphanLogAside(store->path_, companions, orphanNote, why)) {
      if (!orphanNote.empty()) notes.push_back(std::move(orphanNote));
      companions = sqliteCompanionsOf(store->path_);
      result = Opener(*store, why, skipped, notes).run();
    }
  }

  if (result == OpenResult::Unusable) {
    store->closeToMemoryOnly();
    skipped.clear();
    std::string moveWhy;
    if (const std::optional<fs::path> movedTo = moveSqliteFileAside(store->path_, companions, moveWhy)) {
      const std::string note = fmt::format(
          "{} was not a usable preferences file ({}); it was kept as {} and the game starts with fresh "
          "preferences. Nothing needs fixing unless this repeats, which points at a failing disk.",
          file, why, movedTo->string());
      spdlog::error("prefs: {}", note);
      notes.push_back(note);
      result = Opener(*store, why, skipped, notes).run();
      if (result == OpenResult::Unusable) result = OpenResult::Failed;  // a fresh file cannot be broken
    } else {
      why = fmt::format("{} is not a usable preferences file ({}) and could not be moved aside: {}", file, why,
                        moveWhy);
    }
  }

  if (result != OpenResult::Ok) {
    store->closeToMemoryOnly();
    skipped.clear();  // rows of a file we are not using
    const std::string note = fmt::format(
        "cannot use {} ({}). Preferences work but are not saved this session; make sure the folder {} "
        "is writable, the disk is not full and no other program holds the file.",
        file, why, dataDir.string());
    spdlog::error("prefs: {}", note);
    notes.push_back(note);
  }

  if (!skipped.empty()) {
    for (size_t i = 0; i < skipped.size() && i < kMaxRowWarnings; ++i) {
      spdlog::warn("prefs: {}: skipped row with {}; the game uses the default instead. Fix or delete the "
                   "row with the sqlite3 tool if it matters.",
                   file, skipped[i]);
    }
    if (skipped.size() > kMaxRowWarnings) {
      spdlog::warn("prefs: {}: skipped {} more unreadable rows.", file, skipped.size() - kMaxRowWarnings);
    }
    notes.push_back(fmt::format("{}: skipped {} unreadable row(s), first {}", file, skipped.size(), skipped[0]));
  }

  if (message) *message = fmt::format("{}", fmt::join(notes, "\n"));
  return store;
}

}  // namespace tp
