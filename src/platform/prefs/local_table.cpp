/*
 * Checks a local table's definition and its rows, and words the first problem found as a message
 * naming the table and the place. localTableProblem has to pass before localRowsProblem is called,
 * because the row check reads the first cell of each row as its key and so relies on there being
 * at least one column.
 */
#include "platform/prefs/local_table.h"

#include <cmath>
#include <set>

#include <fmt/format.h>

namespace tp {
namespace {

// Lower case ASCII only, with no digit in front: "coins_2" passes, "2coins" and "Coins" do not.
bool isIdentifier(std::string_view s) {
  if (s.empty()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const bool letter = (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

std::string_view cellTypeName(CellType type) {
  switch (type) {
    case CellType::Int:
      return "an integer";
    case CellType::Float:
      return "a real number";
    case CellType::Text:
      return "text";
  }
  return "text";
}

bool hasLocalTablePrefix(std::string_view name) {
  return name.starts_with(LocalTable::kPrefix);
}

}  // namespace

std::string localTableProblem(const LocalTable& table) {
  // The size test turns away a name that is the bare prefix with nothing after it.
  if (!hasLocalTablePrefix(table.name) || table.name.size() == LocalTable::kPrefix.size() ||
      !isIdentifier(table.name)) {
    return fmt::format("table name \"{}\" is not \"{}\" followed by [a-z0-9_]", table.name,
                       LocalTable::kPrefix);
  }
  if (table.columns.empty()) return fmt::format("table {} has no columns", table.name);
  std::set<std::string_view> seen;
  for (const LocalColumn& c : table.columns) {
    if (!isIdentifier(c.name))
      return fmt::format("table {}: column name \"{}\" is not [a-z_][a-z0-9_]*", table.name, c.name);
    // SQLite ignores case in column names; the exact comparison is enough here because
    // isIdentifier has already refused capitals.
    if (!seen.insert(c.name).second)
      return fmt::format("table {}: column {} appears twice", table.name, c.name);
  }
  return "";
}

std::string localRowsProblem(const LocalTable& table, const std::vector<TableRow>& rows) {
  std::set<TableCell> keys;
  for (size_t r = 0; r < rows.size(); ++r) {
    const TableRow& row = rows[r];
    if (row.size() != table.columns.size()) {
      return fmt::format("table {}, row {}: {} cells for {} columns", table.name, r, row.size(),
                         table.columns.size());
    }
    for (size_t c = 0; c < row.size(); ++c) {
      const CellType want = table.columns[c].type;
      // The cell's alternatives must keep the order of CellType, shifted by one: type value 0
      // matches index 1. Index 0 matches no column type, and an integer in a Float column is
      // refused, not converted.
      if (row[c].index() != static_cast<size_t>(want) + 1) {
        return fmt::format("table {}, row {}: column {} wants {}, got {}", table.name, r,
                           table.columns[c].name, cellTypeName(want), describeCell(row[c]));
      }
      // SQLite would keep a NaN as NULL, which would not read back as written.
      if (const double* d = std::get_if<double>(&row[c]); d && std::isnan(*d)) {
        return fmt::format("table {}, row {}: column {} is NaN", table.name, r, table.columns[c].name);
      }
    }
    // The first column is the key. A NaN key has been turned away above, which matters because NaN
    // has no place in the set's ordering.
    if (!keys.insert(row[0]).second) {
      return fmt::format("table {}, row {}: key {} appears twice", table.name, r, describeCell(row[0]));
    }
  }
  return "";
}

// Text is put in quotes so that the text "5" can be told from the integer 5 in a message.
std::string describeCell(const TableCell& cell) {
  if (const int64_t* i = std::get_if<int64_t>(&cell)) return fmt::format("{}", *i);
  if (const double* d = std::get_if<double>(&cell)) return fmt::format("{}", *d);
  if (const std::string* s = std::get_if<std::string>(&cell)) return fmt::format("\"{}\"", *s);
  return "NULL";
}

}  // namespace tp
