// Opening the prefs file: checking it before trusting it, loading every row, and putting a
// broken file aside so the player starts fresh instead of crashing or losing it silently.
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "platform/prefs/sqlite_prefs_aside.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/scene/load_context.h"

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
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real number";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "NULL";
  }
}

// The text in column `col`, for numberInText and wholeNumberInText.
std::string_view textOf(sqlite3_stmt* row, int col) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, col));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(row, col)))
              : std::string_view();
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
        const double real = kind == SQLITE_FLOAT ? sqlite3_column_double(row, col) : 0.0;
        const std::optional<int64_t> whole =
            kind == SQLITE_FLOAT ? wholeOf(real) : wholeNumberInText(textOf(row, col));
        if (whole) {
          salvaged = fmt::format("an int value is stored as {} {}; read as {}", storageClassName(kind),
                                 kind == SQLITE_TEXT ? fmt::format("'{}'", printable(textOf(row, col), 60))
                                                     : fmt::format("{}", real),
                                 *whole);
          return PrefValue{*whole};
        }
      }
      break;
    case PrefType::Float:
      if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER || kind == SQLITE_TEXT) {
        const std::optional<double> got = kind == SQLITE_TEXT
                                              ? numberInText(textOf(row, col))
                                              : std::optional<double>(sqlite3_column_double(row, col));
        if (!got) break;
        const double v = *got;
        if (!(std::isinf(v) || std::fabs(v) <= FLT_MAX)) {
          why = fmt::format("{} is beyond the range of a float", v);
          return std::nullopt;
        }
        if (kind == SQLITE_TEXT)
          salvaged = fmt::format("a float value is stored as text '{}'; read as {}",
                                 printable(textOf(row, col), 60), static_cast<float>(v));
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

// The prefs table as the file at `db` declares it (its definition and where its rows start), or ""
// when the file has none or cannot be read as a database. `withLog` also reads its -wal.
std::string prefsTableOf(const fs::path& db, bool withLog) {
  std::error_code ec;
  const fs::path dir = fs::temp_directory_path(ec) / fmt::format("tp_prefs_check_{}", ::getpid());
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  const fs::path copy = dir / "check.sqlite3";
  fs::copy_file(db, copy, ec);
  if (withLog && !ec) fs::copy_file(fs::path(db.string() + "-wal"), fs::path(copy.string() + "-wal"), ec);
  std::string out;
  sqlite3* raw = nullptr;
  if (!ec && sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw,
                           "SELECT rootpage, sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                           -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      out = fmt::format("{} {}", sqlite3_column_int64(st, 0), sql ? sql : "");
    }
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(raw);
  fs::remove_all(dir, ec);
  return out;
}

// A -wal file that is not this database's log (copied in from another save or another program):
// SQLite would replay it over the file and the player's preferences would be replaced by another
// database's. The game never drops or redefines its prefs table, so a log under which that table
// is gone or moved is not its own. The pair is moved aside as found, and the database alone (as it
// was before that log) is copied back in its place. False (with `why`) when that fails.
bool putForeignLogAside(const fs::path& db, std::vector<std::string>& companions,
                        std::vector<std::string>& notes, std::string& why) {
  if (std::find(companions.begin(), companions.end(), "-wal") == companions.end()) return true;
  std::error_code ec;
  if (!fs::is_regular_file(db, ec) || fs::file_size(db, ec) == 0)
    return true;  // an orphan log: handled before
  const std::string own = prefsTableOf(db, false);
  if (own.empty()) return true;  // nothing of ours that a log could replace
  const std::string underLog = prefsTableOf(db, true);
  if (underLog == own) return true;
  std::string moveWhy;
  const std::optional<fs::path> movedTo = moveSqliteFileAside(db, companions, moveWhy);
  if (!movedTo) {
    why = fmt::format("found {}-wal, which is not the log of {}, and could not move the pair aside: {}",
                      db.string(), db.string(), moveWhy);
    return false;
  }
  fs::copy_file(*movedTo, db, ec);
  if (ec) {
    why = fmt::format("moved {} with a log that is not its own to {} but could not copy it back: {}",
                      db.string(), movedTo->string(), ec.message());
    return false;
  }
  companions.clear();
  const std::string note = fmt::format(
      "{}-wal is not the log of {} (replayed, it would replace the preferences table: {}); the pair is kept "
      "as {} "
      "and {}-wal, and the game carries on from {} as it was without that log.",
      db.string(), db.string(), underLog.empty() ? "the table would be gone" : "it would start elsewhere",
      movedTo->string(), movedTo->string(), db.string());
  spdlog::error("prefs: {}", note);
  notes.push_back(note);
  return true;
}

}  // namespace

// One attempt at opening path_ into the store. On anything but Ok the caller closes the store;
// `why` then says what failed, in words fit for the log.
class SqlitePrefStore::Opener {
 public:
  Opener(SqlitePrefStore& store, std::string& why, std::vector<std::string>& skipped,
         std::vector<std::string>& notes)
      : s_(store), why_(why), skipped_(skipped), notes_(notes) {}

  OpenResult run() {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(s_.path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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

    if (OpenResult r = integrityCheck(); r != OpenResult::Ok) return r;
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

  // The whole report of PRAGMA integrity_check ("ok" when sound), or nullopt when it cannot run.
  std::optional<std::string> checkReport() {
    Stmt check;
    if (!prepare("PRAGMA integrity_check", check, OpenResult::Failed)) return std::nullopt;
    std::string report;
    int rc;
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
      const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      if (!report.empty()) report += "; ";
      report += line ? line : "";
    }
    if (rc != SQLITE_DONE) {
      fail(rc, "PRAGMA integrity_check");
      return std::nullopt;
    }
    return report;
  }

  // The full check, not quick_check: the store is small, and only the full one compares each
  // index with its table. A damaged key index makes a save add a second row for a key instead of
  // replacing it, and every later start read the older one.
  OpenResult integrityCheck() {
    const std::optional<std::string> report = checkReport();
    if (!report) return result_;
    if (*report == "ok") return OpenResult::Ok;
    if (OpenResult r = rebuildIndexes(*report); r != OpenResult::Unusable) return r;
    why_ = fmt::format("PRAGMA integrity_check reported: {}", *report);
    return result_ = OpenResult::Unusable;
  }

  // Damage confined to indexes (the table rows all read) is mended in place: the prefs table is
  // rebuilt from its rows, read without the index, keeping the newest row (the highest rowid) of
  // every key, then every index is rebuilt. The file as it was is copied aside first. Unusable
  // when the damage is elsewhere or the mended file still fails the check.
  OpenResult rebuildIndexes(const std::string& report) {
    if (report.find("index") == std::string::npos || report.find("Page") != std::string::npos ||
        report.find("page") != std::string::npos)
      return result_ = OpenResult::Unusable;
    std::string copyWhy;
    const std::optional<fs::path> copy = copyPairAside(copyWhy);
    if (!copy) {
      why_ = fmt::format("PRAGMA integrity_check reported: {}; it could not be mended because {}", report,
                         copyWhy);
      return result_ = OpenResult::Failed;  // leave the file as it is, off the disk this session
    }
    const bool mended = exec("BEGIN IMMEDIATE", "mending the index") && rebuildPrefsTable() &&
                        exec("REINDEX", "rebuilding the indexes") && exec("COMMIT", "mending the index");
    if (!mended) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      std::error_code ec;
      fs::remove(*copy, ec);  // the whole file is moved aside instead
      for (const char* c : {"-wal", "-shm"}) fs::remove(fs::path(copy->string() + c), ec);
      return result_ = OpenResult::Unusable;
    }
    const std::optional<std::string> again = checkReport();
    if (!again) return result_;
    if (*again != "ok") return result_ = OpenResult::Unusable;
    // Folded into the file at once: the mended table lives at a new place, and a log left beside
    // the old file must never look like another database's (see putForeignLogAside).
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    const std::string note = fmt::format(
        "{}: the index of its keys was damaged (PRAGMA integrity_check: {}); it was rebuilt from the rows, "
        "keeping "
        "the newest value of every key, and the file as it was is kept as {}.",
        s_.path_.string(), report, copy->string());
    spdlog::warn("prefs: {}", note);
    notes_.push_back(note);
    return OpenResult::Ok;
  }

  // The prefs table anew, in its own declared shape, from its rows read in table order (no index).
  bool rebuildPrefsTable() {
    Stmt shape;
    if (!prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", shape,
                 OpenResult::Failed))
      return false;
    if (sqlite3_step(shape.get()) != SQLITE_ROW) return true;  // no prefs table yet: nothing to keep
    std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(shape.get(), 0));
    shape.reset();  // a statement still reading the schema would lock the table against the drop
    const size_t name = sql.find("prefs");
    if (name == std::string::npos) return false;
    sql.replace(name, 5, "prefs_rebuilt");
    return exec("DROP TABLE IF EXISTS prefs_rebuilt", "mending the index") &&
           exec(sql.c_str(), "mending the index") &&
           exec(
               "INSERT INTO prefs_rebuilt(key, type, value) SELECT key, type, value FROM prefs NOT INDEXED "
               "WHERE rowid IN (SELECT max(rowid) FROM prefs NOT INDEXED GROUP BY key) ORDER BY rowid",
               "mending the index") &&
           exec("DROP TABLE prefs", "mending the index") &&
           exec("ALTER TABLE prefs_rebuilt RENAME TO prefs", "mending the index");
  }

  // A byte-for-byte copy of the file and its log, before anything mends it.
  std::optional<fs::path> copyPairAside(std::string& why) {
    const std::optional<fs::path> target = freeAsideName(s_.path_, "corrupt", why);
    if (!target) return std::nullopt;
    std::error_code ec;
    fs::copy_file(s_.path_, *target, ec);
    for (const char* c : {"-wal"}) {
      const fs::path from = fs::path(s_.path_.string() + c);
      std::error_code none;
      if (!ec && fs::file_size(from, none) > 0 && !none)
        fs::copy_file(from, fs::path(target->string() + c), ec);
    }
    if (ec) {
      why = fmt::format("it could not be copied to {}: {}", target->string(), ec.message());
      return std::nullopt;
    }
    return target;
  }

  OpenResult prepareAll() {
    const OpenResult shape = OpenResult::Unusable;
    const bool ok = prepare("BEGIN IMMEDIATE", s_.begin_, OpenResult::Failed) &&
                    prepare("COMMIT", s_.commit_, OpenResult::Failed) &&
                    prepare("ROLLBACK", s_.rollback_, OpenResult::Failed) &&
                    prepare(
                        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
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
    const std::string typeName = sqlite3_column_type(row, 1) == SQLITE_TEXT
                                     ? reinterpret_cast<const char*>(sqlite3_column_text(row, 1))
                                     : "";
    std::string why, salvaged;
    std::optional<PrefValue> value;
    if (keyKind != SQLITE_TEXT) {
      why = fmt::format("the key is {}, not text", storageClassName(keyKind));
    } else if (const std::optional<PrefType> type = prefTypeFromName(typeName)) {
      value = readValue(*type, row, 2, why, salvaged);
    } else {
      why = fmt::format("unknown type '{}' (expected int, float or string)", printable(typeName, 40));
    }
    // A row that is not exactly as the game writes it is copied before the game first writes over it.
    if (keyKind == SQLITE_TEXT && (!value || !salvaged.empty())) s_.unreadable_.insert(key);
    if (value) {
      if (!salvaged.empty()) {
        // Written back in its proper form by the next save (after the copy that keeps the old row).
        s_.dirty_.insert(key);
        spdlog::warn("prefs: {}: key '{}': {}.", s_.path_.string(), printable(key, 100), salvaged);
        notes_.push_back(fmt::format("{}: key '{}': {}", s_.path_.string(), printable(key, 100), salvaged));
      }
      s_.values_.emplace(key, std::move(*value));
    } else {
      skipped_.push_back(fmt::format("key '{}': {}", printable(key, 100), why));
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
        "{} was probably written by a newer version of the game (schema version {}, tables this version does "
        "not use: "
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
      if (putForeignLogAside(store->path_, companions, notes, why)) {
        companions = sqliteCompanionsOf(store->path_);
        result = Opener(*store, why, skipped, notes).run();
      }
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
      why = fmt::format("{} is not a usable preferences file ({}) and could not be moved aside: {}", file,
                        why, moveWhy);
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
      spdlog::warn(
          "prefs: {}: skipped row with {}; the game uses the default instead. Fix or delete the "
          "row with the sqlite3 tool if it matters.",
          file, skipped[i]);
    }
    if (skipped.size() > kMaxRowWarnings) {
      spdlog::warn("prefs: {}: skipped {} more unreadable rows.", file, skipped.size() - kMaxRowWarnings);
    }
    notes.push_back(
        fmt::format("{}: skipped {} unreadable row(s), first {}", file, skipped.size(), skipped[0]));
  }

  if (message) *message = fmt::format("{}", fmt::join(notes, "\n"));
  return store;
}

}  // namespace tp
