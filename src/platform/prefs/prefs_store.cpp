/*
 * Typed reads and table access are built here on top of the few calls a backend provides. A read
 * goes through find, and a value of an unexpected type or size is reported to the backend by
 * noteMistyped, then logged once per key through the shared set mistypedWarned_. Ints take a
 * longer path, wholeValue, which also accepts numeric text. Tables are checked and sorted before
 * storeTable sees them, and Prefs routes static calls to whichever store is current.
 */
#include "platform/prefs/prefs_store.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <type_traits>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/scene/load_context.h"

namespace tp {

PrefType prefTypeOf(const PrefValue& value) {
  return static_cast<PrefType>(value.index());
}

std::string_view prefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int:
      return "int";
    case PrefType::Float:
      return "float";
    case PrefType::String:
      return "string";
  }
  assert(false && "prefTypeName: not a PrefType");
  return "int";
}

// Compares against prefTypeName, so both directions share one list of names; the match is
// case-sensitive.
std::optional<PrefType> prefTypeFromName(std::string_view name) {
  for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::String}) {
    if (prefTypeName(t) == name) return t;
  }
  return std::nullopt;
}

namespace {

// The number's own characters: the spaces around it and a leading '+' dropped.
std::string_view bareNumber(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  // from_chars accepts no leading '+', so one is dropped here. It goes after the spaces, which
  // means "+ 5" still starts with a space and is refused.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  return t;
}

}  // namespace

std::optional<double> numberInText(std::string_view text) {
  // The limit counts the surrounding spaces too.
  if (text.empty() || text.size() > 64) return std::nullopt;
  const std::string_view t = bareNumber(text);
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // The end check refuses "12 fish", where parsing stops after 12. The isfinite check is needed
  // because from_chars also accepts "inf" and "nan".
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int64_t> wholeNumberInText(std::string_view text) {
  const std::optional<double> v = numberInText(text);
  if (!v) return std::nullopt;
  // Digits alone are read as an integer, so nothing is lost to a double's 53 bits.
  const std::string_view t = bareNumber(text);
  int64_t whole = 0;
  // "9007199254740993" returns here exactly, while a double would round it to ...992. "8505.5" and
  // "1e3" stop before their end and fall through to the double.
  if (const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), whole);
      ec == std::errc() && end == t.data() + t.size())
    return whole;
  // 2^63 exactly is the first double beyond INT64_MAX.
  if (*v >= 9223372036854775808.0 || *v < -9223372036854775808.0) return std::nullopt;
  // The range test has to come first, because casting a double that does not fit int64_t is
  // undefined. Truncation takes -3.7 to -3.
  return static_cast<int64_t>(std::trunc(*v));
}

// Both getInt and getLong read through here, so they agree on what counts as an int. A float is
// never converted, even a whole one such as 2.0.
std::optional<int64_t> PrefStore::wholeValue(std::string_view key) const {
  const PrefValue* v = find(key);
  if (!v) return std::nullopt;
  if (const int64_t* i = std::get_if<int64_t>(v)) return *i;
  const std::string* text = std::get_if<std::string>(v);
  const std::optional<int64_t> whole = text ? wholeNumberInText(*text) : std::nullopt;
  if (!whole) {
    warnMistyped(key, PrefType::Int, *v);
    return std::nullopt;
  }
  // Runs on every such read, not just the first; only the log line below is limited to once per
  // key.
  noteMistyped(key);  // the text row is copied aside before the game writes its int over it
  if (mistypedWarned_.find(key) == mistypedWarned_.end()) {
    mistypedWarned_.emplace(key);
    spdlog::warn(
        "prefs: {}: key '{}' is saved as string (\"{}\") but the game reads it as int; read as {}. Before "
        "the game next writes this key the store keeps a copy of the old row.",
        location(), printable(key, 100), printable(*text, 60), *whole);
  }
  return whole;
}

int PrefStore::getInt(std::string_view key, int def) const {
  const std::optional<int64_t> i = wholeValue(key);
  if (!i) return def;
  // The check stands before the cast, which would otherwise wrap: 3000000000 would become
  // -1294967296 instead of giving the default.
  if (*i < INT32_MIN || *i > INT32_MAX) {
    warnTooWide(key, *i);
    return def;
  }
  return static_cast<int>(*i);
}

int64_t PrefStore::getLong(std::string_view key, int64_t def) const {
  return wholeValue(key).value_or(def);
}

void PrefStore::warnTooWide(std::string_view key, int64_t held) const {
  noteMistyped(key);
  if (mistypedWarned_.find(key) != mistypedWarned_.end()) return;
  mistypedWarned_.emplace(key);
  spdlog::warn(
      "prefs: {}: key '{}' holds {}, beyond the 32-bit range the game reads it in; the game uses its "
      "default instead, and the value is replaced when the game next writes this key.",
      location(), printable(key, 100), held);
}

float PrefStore::getFloat(std::string_view key, float def) const {
  const PrefValue* v = find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  if (v && !f) warnMistyped(key, PrefType::Float, *v);
  return f ? *f : def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
  const PrefValue* v = find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  if (v && !s) warnMistyped(key, PrefType::String, *v);
  return s ? *s : std::string(def);
}

// Tells the backend first, then logs unless the key is already in mistypedWarned_. That set is
// shared with wholeValue and warnTooWide and is not cleared by writes, so a key warned about for
// one reason stays quiet for the others as long as this store lives.
void PrefStore::warnMistyped(std::string_view key, PrefType asked, const PrefValue& held) const {
  noteMistyped(key);
  if (mistypedWarned_.find(key) != mistypedWarned_.end()) return;
  mistypedWarned_.emplace(key);
  const std::string shown = std::visit(
      [](const auto& x) {
        // Text is quoted and passed through printable; numbers are formatted as they are.
        if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
          return fmt::format("\"{}\"", printable(x, 60));
        else
          return fmt::format("{}", x);
      },
      held);
  spdlog::warn(
      "prefs: {}: key '{}' is saved as {} ({}) but the game reads it as {}; the game uses its default "
      "instead. Before the game next writes this key the store keeps a copy of the old row. Set it with "
      "`tidepool prefs set {} {} VALUE` if the old value matters.",
      location(), printable(key, 100), prefTypeName(prefTypeOf(held)), shown, prefTypeName(asked),
      printable(key, 100), prefTypeName(asked));
}

void PrefStore::setFloat(std::string_view key, float value) {
  assert(!std::isnan(value) && "setFloat: NaN cannot be stored");
  set(key, PrefValue{value});
}

std::optional<PrefType> PrefStore::typeOf(std::string_view key) const {
  const PrefValue* v = find(key);
  if (!v) return std::nullopt;
  return prefTypeOf(*v);
}

bool PrefStore::replaceTable(const LocalTable& table, std::vector<TableRow> rows) {
  std::string problem = localTableProblem(table);
  // The rows are checked only against a table that passed its own check, and the first problem
  // found is the one reported.
  if (problem.empty()) problem = localRowsProblem(table, rows);
  assert(problem.empty() && "replaceTable: see localTableProblem / localRowsProblem");
  // Still needed after the assert, which disappears when NDEBUG is defined.
  if (!problem.empty()) {
    spdlog::error("prefs: {}: not written: {}. This is a bug in the game's code.", location(), problem);
    return false;
  }
  // Sorted here so that every backend, pending or saved, reads back in the same order.
  std::sort(rows.begin(), rows.end(), [](const TableRow& a, const TableRow& b) { return a[0] < b[0]; });
  // The sort above relies on the row check: each row has a first cell to compare, no NaN breaks
  // the ordering, and no two keys are equal, so the result does not depend on the caller's order.
  storeTable(table, std::move(rows));
  return true;
}

std::vector<TableRow> PrefStore::readTable(const LocalTable& table) const {
  const std::string problem = localTableProblem(table);
  assert(problem.empty() && "readTable: see localTableProblem");
  if (!problem.empty()) {
    spdlog::error("prefs: {}: not read: {}. This is a bug in the game's code.", location(), problem);
    return {};
  }
  return loadTable(table);
}

void PrefStore::storeTable(const LocalTable& table, std::vector<TableRow> rows) {
  // Keyed by name alone, and the previous rows are dropped as a whole rather than merged.
  memoryTables_.insert_or_assign(table.name, std::move(rows));
}

std::vector<TableRow> PrefStore::loadTable(const LocalTable& table) const {
  const auto it = memoryTables_.find(table.name);
  // Returns a copy, so the caller may change the rows without touching the stored ones.
  return it == memoryTables_.end() ? std::vector<TableRow>{} : it->second;
}

namespace {
PrefStore* g_current = nullptr;
}

void Prefs::use(PrefStore* store) {
  g_current = store;
}

// The fallback is built on the first call made without a store and lasts until the process ends.
// Values written to it are not carried over when use() installs a store, but they are visible
// again after use(nullptr).
PrefStore& Prefs::current() {
  if (g_current) return *g_current;
  static MemoryPrefStore fallback;
  return fallback;
}

}  // namespace tp
