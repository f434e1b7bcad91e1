// LocalTable: the shape of one of the game's own tables in the preference store (the
// notification schedule, for one), kept beside the prefs so a tool can list it with plain SQL.
// The code that declares a table owns its shape; the store owns its rows (see PrefStore).
//
// Names are fixed identifiers written in code, never data: a table name is "local_" followed by
// [a-z0-9_], a column name is [a-z_][a-z0-9_]*. The first column is the primary key. Anything
// else is a programmer mistake: asserted, and refused in release builds, so no SQL is ever
// built from a name that was not checked here. Values always travel as bound parameters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tp {

enum class CellType { Int, Float, Text };

// Alternative order: null first, then CellType's order, so index() - 1 == CellType.
// Null only comes back from reading a file someone edited (a NULL or a blob); writes never
// hold one.
using TableCell = std::variant<std::monostate, int64_t, double, std::string>;
using TableRow = std::vector<TableCell>;

struct LocalColumn {
  std::string name;
  CellType type = CellType::Text;  ///< stored as INTEGER, REAL or TEXT
};

struct LocalTable {
  static constexpr std::string_view kPrefix = "local_";
  std::string name;                  ///< "local_..."; the opener treats these as this game's own
  std::vector<LocalColumn> columns;  ///< at least one; the first is the PRIMARY KEY
};

// "" when `table` may be used, else why not, in words for the log.
std::string localTableProblem(const LocalTable& table);
// "" when every row fits `table` (one cell per column of the column's type, no NaN, no key twice),
// else the first row that does not and why.
std::string localRowsProblem(const LocalTable& table, const std::vector<TableRow>& rows);

// A cell for a log message: 12, 1.5, "text", or NULL.
std::string describeCell(const TableCell& cell);

}  // namespace tp
