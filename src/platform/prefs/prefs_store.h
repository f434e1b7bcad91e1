// PrefStore: the game's small persistent key → value table (settings, progress counters,
// timestamps), one typed value per key. A backend owns the truth: SqlitePrefStore on disk,
// MemoryPrefStore in tests. Prefs is the process-wide access point game code calls.
//
// Writes are buffered by the backend and reach storage only on save(); the game saves at
// checkpoints (pause, quit, after a purchase) rather than on every change. Main thread only.
//
// Beside the keys, the store keeps the game's own local tables (LocalTable: rows of typed cells,
// e.g. the notification schedule). They are buffered the same way and one save() commits the
// keys and the tables together: storage never pairs the keys of one save with the tables of another.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/prefs/local_table.h"

namespace tp {

enum class PrefType { Int, Float, String };

// Alternative order matches PrefType, so value.index() == static_cast<size_t>(type). An int is 64
// bits (SQLite's INTEGER): most keys hold 32-bit values and read them with getInt; money reads
// the whole range with getLong.
using PrefValue = std::variant<int64_t, float, std::string>;

PrefType prefTypeOf(const PrefValue& value);
// "int", "float", "string": the names used on disk and in `tidepool prefs dump`.
std::string_view prefTypeName(PrefType type);
std::optional<PrefType> prefTypeFromName(std::string_view name);

// A number written as text, as a person editing the file or an older build may have left one: the
// whole text is the number (spaces around it and a leading '+' allowed, at most 64 characters), a
// finite decimal ("8505", " 8505.5", "-3", "1e3"). Anything else, "12 fish" or "0x10", is not one.
std::optional<double> numberInText(std::string_view text);
// The whole part (towards zero) of the number in `text`, when it fits 64 bits: "8505.5" is 8505.
// Whole numbers are read digit for digit, so a 64-bit amount keeps every one of them.
std::optional<int64_t> wholeNumberInText(std::string_view text);

class PrefStore {
 public:
  using Visitor = std::function<void(std::string_view key, const PrefValue& value)>;

  virtual ~PrefStore() = default;

  // ---- What a backend provides ----
  // The value stored under `key`, or null. The pointer is valid until the next write.
  virtual const PrefValue* find(std::string_view key) const = 0;
  // Stores `value` under `key`, replacing any value of any type.
  virtual void set(std::string_view key, PrefValue value) = 0;
  // Removing a key that is not there is not an error.
  virtual void deleteKey(std::string_view key) = 0;
  // Removes every key; local tables are not touched.
  virtual void deleteAll() = 0;
  // Commits every buffered write, keys and tables in one go. False when storage refused them;
  // they all stay buffered and the next save() tries again.
  virtual bool save() = 0;
  // Commits like save(), but may return before the commit is done: the writing then happens on
  // another thread, off the game's frame. A failure is logged and its changes stay pending for the
  // next save. The next save() waits for it. By default the same as save().
  virtual void saveSoon() { save(); }
  // Returns once everything handed to saveSoon() has been committed, or has failed and is pending
  // again (then false). What is on disk afterwards is exactly what the last save held: the point
  // a test that kills the game waits for. By default nothing is ever in flight.
  virtual bool waitForSaves() { return true; }
  // Every key in ascending byte order with its value.
  virtual void forEach(const Visitor& visit) const = 0;

  // ---- Typed access, the same for every backend ----
  // A key that is absent or holds another type reads as `def`: an int is not a float. Another
  // type is logged once per key (the saved value may be damaged or hand-edited), naming the key.
  // One exception: text that is plainly a number (wholeNumberInText: "8505", "8505.5") is what
  // getInt and getLong read, its whole part, logged the same way; the row as saved is copied aside
  // before the game first writes over it, as for any other type.
  // getInt reads an int beyond 32 bits as `def` too, logged the same way; getLong reads them all.
  int getInt(std::string_view key, int def = 0) const;
  int64_t getLong(std::string_view key, int64_t def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = "") const;
  void setInt(std::string_view key, int value) { set(key, PrefValue{int64_t{value}}); }
  void setLong(std::string_view key, int64_t value) { set(key, PrefValue{value}); }
  // NaN is a caller bug (disk cannot keep it); infinities are kept.
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value) { set(key, PrefValue{std::string(value)}); }
  bool hasKey(std::string_view key) const { return find(key) != nullptr; }
  std::optional<PrefType> typeOf(std::string_view key) const;
  // The saved value of `key` is of the right type but one the game cannot use (a negative amount,
  // say): a backend with storage copies the row as saved aside before the game first writes over it,
  // as it does for a value of the wrong type. The caller logs what it found and what it uses instead.
  void keepAsSavedBeforeWriting(std::string_view key) const {
    if (hasKey(key)) noteMistyped(key);
  }

  // ---- Local tables, checked the same for every backend ----
  // Replaces all rows of `table` (which need not exist yet; order does not matter), buffered
  // until save(). A bad name or rows that do not fit (localTableProblem, localRowsProblem) are a
  // programmer mistake: asserted, and in release builds logged and refused (returns false).
  bool replaceTable(const LocalTable& table, std::vector<TableRow> rows);
  // The rows of `table` as the game last wrote them, pending or saved, in ascending key order
  // (text by bytes). Empty when it was never written. A refused table reads as empty, as above.
  std::vector<TableRow> readTable(const LocalTable& table) const;

 protected:
  // Where the values live, for log messages: a file name, or "the preference store".
  virtual std::string location() const { return "the preference store"; }
  // A key was read as another type than it holds (logged once); a backend with storage keeps
  // the row safe before writing over it.
  virtual void noteMistyped(std::string_view /*key*/) const {}
  // What a backend with storage of its own overrides; `table` and `rows` are already checked.
  // By default the rows live in this object only, which is all a memory store needs.
  virtual void storeTable(const LocalTable& table, std::vector<TableRow> rows);
  virtual std::vector<TableRow> loadTable(const LocalTable& table) const;

 private:
  void warnMistyped(std::string_view key, PrefType asked, const PrefValue& held) const;
  // The int under `key`: an int held, or the whole number its text holds (logged once); else
  // nullopt, another type logged.
  std::optional<int64_t> wholeValue(std::string_view key) const;
  void warnTooWide(std::string_view key, int64_t held) const;
  mutable std::set<std::string, std::less<>> mistypedWarned_;
  std::map<std::string, std::vector<TableRow>, std::less<>> memoryTables_;
};

// The store the game talks to. The app opens the real one at start-up and hands it over with
// use(); until then (and after use(nullptr)) calls land in an internal memory store, so early
// or late code never crashes, but what it writes there is not kept.
class Prefs {
 public:
  // Does not take ownership: the caller keeps `store` alive until use(nullptr) or another use().
  static void use(PrefStore* store);
  static PrefStore& current();

  static int getInt(std::string_view key, int def = 0) { return current().getInt(key, def); }
  static int64_t getLong(std::string_view key, int64_t def = 0) { return current().getLong(key, def); }
  static float getFloat(std::string_view key, float def = 0.0f) { return current().getFloat(key, def); }
  static std::string getString(std::string_view key, std::string_view def = "") {
    return current().getString(key, def);
  }
  static void setInt(std::string_view key, int value) { current().setInt(key, value); }
  static void setLong(std::string_view key, int64_t value) { current().setLong(key, value); }
  static void setFloat(std::string_view key, float value) { current().setFloat(key, value); }
  static void setString(std::string_view key, std::string_view value) { current().setString(key, value); }
  static bool hasKey(std::string_view key) { return current().hasKey(key); }
  static std::optional<PrefType> typeOf(std::string_view key) { return current().typeOf(key); }
  static void keepAsSavedBeforeWriting(std::string_view key) { current().keepAsSavedBeforeWriting(key); }
  static void deleteKey(std::string_view key) { current().deleteKey(key); }
  static void deleteAll() { current().deleteAll(); }
  static bool save() { return current().save(); }
  static void saveSoon() { current().saveSoon(); }
  static bool waitForSaves() { return current().waitForSaves(); }
  static void forEach(const PrefStore::Visitor& visit) { current().forEach(visit); }
  static bool replaceTable(const LocalTable& table, std::vector<TableRow> rows) {
    return current().replaceTable(table, std::move(rows));
  }
  static std::vector<TableRow> readTable(const LocalTable& table) { return current().readTable(table); }
};

}  // namespace tp
