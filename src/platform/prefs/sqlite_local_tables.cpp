// The game's local tables in the prefs file. Every table and column name that reaches the SQL
// below has passed localTableProblem (PrefStore checks before calling here), so it is a plain
// identifier; values only ever go through bound parameters.
#include <cassert>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "platform/prefs/sqlite_prefs_store.h"

namespace tp {
namespace {

// Quoted, so a column may be named like an SQL keyword ("order", "text").
std::string sqlName(std::string_view identifier) {
  // The inner text goes in unescaped, so a double quote within the name would end it early; only
  // checked names may come here.
  return fmt::format("\"{}\"", identifier);
}

std::string columnList(const LocalTable& table) {
  std::string out;
  for (const LocalColumn& c : table.columns) out += (out.empty() ? "" : ", ") + sqlName(c.name);
  return out;
}

std::string_view sqlType(CellType type) {
  switch (type) {
    case CellType::Int:
      return "INTEGER";
    case CellType::Float:
      return "REAL";
    case CellType::Text:
      return "TEXT";
  }
  return "TEXT";
}

// The first column becomes the primary key, so rows that repeat its value make writeTable's insert
// fail. Columns id (Int) and name (Text) give ("id" INTEGER PRIMARY KEY, "name" TEXT).
std::string createSql(const LocalTable& table) {
  std::string columns;
  for (size_t i = 0; i < table.columns.size(); ++i) {
    columns += fmt::format("{}{} {}{}", i ? ", " : "", sqlName(table.columns[i].name),
                           sqlType(table.columns[i].type), i == 0 ? " PRIMARY KEY" : "");
  }
  return fmt::format("CREATE TABLE {}({})", sqlName(table.name), columns);
}

// Goes by the storage class found in this row, not by the column's CellType, so a hand-edited cell
// can come back as another type than its column declares.
TableCell readCell(sqlite3_stmt* row, int col) {
  switch (sqlite3_column_type(row, col)) {
    case SQLITE_INTEGER:
      return TableCell{static_cast<int64_t>(sqlite3_column_int64(row, col))};
    case SQLITE_FLOAT:
      return TableCell{sqlite3_column_double(row, col)};
    case SQLITE_TEXT: {
      // The text is fetched before its size, so that sqlite3_column_bytes counts the bytes of that
      // same UTF-8 form.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, col));
      return TableCell{std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, col)))};
    }
    default:
      return TableCell{};  // NULL, or a blob no writer of ours makes
  }
}

struct StmtDeleter {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using LocalStmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// The result code is dropped because SQLite leaves `raw` null on failure. Callers test the pointer
// and must read sqlite3_errmsg before anything else uses the connection.
LocalStmt prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
  return LocalStmt(raw);
}

}  // namespace

// Only queues the rows in memory. A second call for the same name replaces the first, so just the
// latest rows count.
void SqlitePrefStore::storeTable(const LocalTable& table, std::vector<TableRow> rows) {
  pendingTables_.insert_or_assign(table.name, PendingTable{table, std::move(rows)});
}

std::vector<TableRow> SqlitePrefStore::loadTable(const LocalTable& table) const {
  // Queued rows are newer than the file's, so they win; an entry with no rows counts too and reads
  // as an empty table.
  if (const auto it = pendingTables_.find(table.name); it != pendingTables_.end()) return it->second.rows;
  if (!db_) return {};
  std::lock_guard lock(dbMutex_);  // the writer thread may be committing key rows
  sqlite3* db = db_.get();

  // Looked up first so that a table never written stays silent, while a SELECT that fails to
  // prepare below can be reported as a table of another shape.
  LocalStmt exists = prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  if (!exists) {
    spdlog::error("prefs: {}: cannot look for table {}: {}; it reads as empty.", path_.string(), table.name,
                  sqlite3_errmsg(db));
    return {};
  }
  sqlite3_bind_text(exists.get(), 1, table.name.data(), static_cast<int>(table.name.size()), SQLITE_STATIC);
  if (const int rc = sqlite3_step(exists.get()); rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) {
      spdlog::error("prefs: {}: cannot look for table {}: {} (code {}); it reads as empty.", path_.string(),
                    table.name, sqlite3_errmsg(db), rc);
    }
    return {};  // never written
  }

  // Columns are named in the table's own order, so result column c is table.columns[c]. A quoted
  // name that matches no column fails here, since Opener::run turns SQLITE_DBCONFIG_DQS_DML off;
  // otherwise SQLite would take it as a string.
  LocalStmt select = prepare(db, fmt::format("SELECT {} FROM {} ORDER BY {}", columnList(table),
                                             sqlName(table.name), sqlName(table.columns[0].name)));
  if (!select) {
    // Hand-edited, or made by another version of the game: the next write gives it our shape.
    spdlog::warn(
        "prefs: {}: table {} does not have the columns ({}) this game reads: {}. It reads as empty and "
        "is rewritten in that shape when the game next changes it.",
        path_.string(), table.name, columnList(table), sqlite3_errmsg(db));
    return {};
  }
  std::vector<TableRow> rows;
  const int count = static_cast<int>(table.columns.size());
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    TableRow& row = rows.emplace_back();
    row.reserve(table.columns.size());
    for (int c = 0; c < count; ++c) row.push_back(readCell(select.get(), c));
  }
  // Only SQLITE_DONE means the end was reached. On an error the rows read so far are dropped, so a
  // caller never takes part of a table for the whole.
  if (rc != SQLITE_DONE) {
    spdlog::error("prefs: {}: reading table {} failed: {} (code {}); it reads as empty.", path_.string(),
                  table.name, sqlite3_errmsg(db), rc);
    return {};
  }
  return rows;
}

// Begins no transaction itself: the drop, the create and the inserts need one around them, or a
// failure halfway would leave the old rows gone.
bool SqlitePrefStore::writeTable(const PendingTable& pending, std::string& error) {
  sqlite3* db = db_.get();
  const LocalTable& table = pending.table;
  auto failed = [&](std::string_view step) {
    error = fmt::format("{} table {}: {} (code {})", step, table.name, sqlite3_errmsg(db),
                        sqlite3_extended_errcode(db));
    return false;
  };
  // Dropped and created again rather than emptied: the file may hold an older shape of it.
  if (sqlite3_exec(db, fmt::format("DROP TABLE IF EXISTS {}", sqlName(table.name)).c_str(), nullptr, nullptr,
                   nullptr) != SQLITE_OK)
    return failed("dropping");
  if (sqlite3_exec(db, createSql(table).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    return failed("creating");

  std::string params;
  // Three columns give ?1, ?2, ?3; SQLite counts parameters from 1, hence the c + 1 below.
  for (size_t i = 0; i < table.columns.size(); ++i) params += fmt::format("{}?{}", i ? ", " : "", i + 1);
  LocalStmt insert = prepare(
      db, fmt::format("INSERT INTO {}({}) VALUES({})", sqlName(table.name), columnList(table), params));
  if (!insert) return failed("preparing rows of");
  sqlite3_stmt* st = insert.get();
  for (const TableRow& row : pending.rows) {
    // Each row must have a cell for every column: sqlite3_reset keeps the bindings, so a missing
    // cell would repeat the value of the row before.
    for (size_t c = 0; c < row.size(); ++c) {
      const int col = static_cast<int>(c) + 1;
      int rc = SQLITE_OK;
      if (const int64_t* i = std::get_if<int64_t>(&row[c])) {
        rc = sqlite3_bind_int64(st, col, *i);
      } else if (const double* d = std::get_if<double>(&row[c])) {
        rc = sqlite3_bind_double(st, col, *d);
      } else if (const std::string* s = std::get_if<std::string>(&row[c])) {
        // SQLITE_STATIC: the row outlives the step that reads it.
        rc = sqlite3_bind_text(st, col, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
      } else {
        assert(false && "writeTable: replaceTable lets no NULL through");
        rc = sqlite3_bind_null(st, col);
      }
      if (rc != SQLITE_OK) return failed("binding a row of");
    }
    const int rc = sqlite3_step(st);
    // A stepped statement must be reset before it takes new bindings, so this readies it for the
    // next row.
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) return failed("writing");
  }
  return true;
}

}  // namespace tp
