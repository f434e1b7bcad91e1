// The game's own tables in the prefs file: committed with the prefs in one transaction, readable
// with plain SQL, not mistaken for a newer game's tables, and never built from an unchecked name.
#include <gtest/gtest.h>

#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "prefs_test_support.h"

namespace tp {
namespace {

using test::LogCapture;
using test::prefsFile;
using test::RawDb;
using test::TempDir;
namespace fs = std::filesystem;

// The id column comes first and acts as the key: rows are read back in its order, and two rows
// with the same id are refused.
const LocalTable kTanks{"local_tanks",
                        {{"id", CellType::Int}, {"name", CellType::Text}, {"depth", CellType::Float}}};

// The rows are given with the larger key first, so a reader that merely kept the order of writing
// would fail. The whole value 0.0 is there to show that a Float column stays a float in the file.
std::vector<TableRow> localTankRows() {
  return {{int64_t{7}, std::string("reef"), 2.5}, {int64_t{-3}, std::string("Anémone 🐠"), 0.0}};
}

TEST(LocalTable, RowsAreSavedWithThePrefsAndSurviveAReopen) {
  TempDir dir;
  auto store = SqlitePrefStore::open(dir.path());
  ASSERT_TRUE(store->replaceTable(kTanks, localTankRows()));
  store->setInt("coins", 5);
  EXPECT_TRUE(store->hasUnsavedChanges());
  // Key order puts -3 before 7, the reverse of how the rows were passed in.
  const std::vector<TableRow> sorted = {localTankRows()[1], localTankRows()[0]};
  EXPECT_EQ(store->readTable(kTanks), sorted) << "pending rows read back, in key order";
  // A separate connection sees only what was committed, which is how the test tells rows held by
  // the store from rows in the file.
  RawDb raw(prefsFile(dir));
  EXPECT_EQ(raw.one("SELECT count(*) FROM sqlite_schema WHERE name = 'local_tanks'"), "0")
      << "nothing before save()";

  ASSERT_TRUE(store->save());
  EXPECT_FALSE(store->hasUnsavedChanges());
  // typeof() checks the storage class as well as the value: 0.0 must be kept as real and not turn
  // into the integer 0.
  EXPECT_EQ(raw.rows("SELECT id, typeof(id), name, depth, typeof(depth) FROM local_tanks ORDER BY id"),
            (std::vector<std::string>{"-3|integer|Anémone 🐠|0.0|real", "7|integer|reef|2.5|real"}));

  // Replacing is whole: rows not given again are gone.
  ASSERT_TRUE(store->replaceTable(kTanks, {{int64_t{1}, std::string("lagoon"), 9.0}}));
  ASSERT_TRUE(store->save());
  // Closes the first store before the next open, so the values checked below can only come from
  // the file.
  store.reset();
  std::string message;
  auto reopened = SqlitePrefStore::open(dir.path(), &message);
  EXPECT_EQ(message, "") << "the game's own tables are not a newer game's";
  EXPECT_EQ(reopened->readTable(kTanks), (std::vector<TableRow>{{int64_t{1}, std::string("lagoon"), 9.0}}));
  EXPECT_EQ(reopened->getInt("coins"), 5);
  // A table that was never written reads as no rows, so a first start needs no special case.
  EXPECT_TRUE(reopened->readTable(LocalTable{"local_never", {{"id", CellType::Int}}}).empty());
}

TEST(LocalTable, AFailedSaveKeepsPrefsAndTablesPendingTogether) {
  TempDir dir;
  auto store = SqlitePrefStore::open(dir.path());
  store->setInt("coins", 1);
  ASSERT_TRUE(store->save());
  // Another connection holds the file locked further down; a short wait keeps the refused save
  // from slowing the test.
  store->setBusyTimeout(std::chrono::milliseconds(20));
  LogCapture log;
  RawDb raw(prefsFile(dir));
  // Gives the committed coins and the number of schema entries named local_tanks as one text, such
  // as "2 / 1". The schema also lists views, so the view created below counts as 1.
  const auto fileHolds = [&] {
    return raw.one("SELECT value FROM prefs WHERE key = 'coins'") + " / " +
           raw.one("SELECT count(*) FROM sqlite_schema WHERE name = 'local_tanks'");
  };

  // Failing part-way, after the prefs rows went in: a view squatting on the table's name.
  raw.mustExec("CREATE VIEW local_tanks AS SELECT 1");
  store->setInt("coins", 2);
  ASSERT_TRUE(store->replaceTable(kTanks, localTankRows()));
  EXPECT_FALSE(store->save());
  // Coins are still 1 in the file although 2 was pending, and the second 1 is the view, not a
  // table made by the store.
  EXPECT_EQ(fileHolds(), "1 / 1") << "the prefs rows of a failed save must be rolled back";
  EXPECT_NE(log.text().find("local_tanks"), std::string::npos) << "the error names the table: " << log.text();
  EXPECT_TRUE(store->hasUnsavedChanges());
  EXPECT_EQ(store->readTable(kTanks).size(), 2u) << "the game keeps seeing what it wrote";
  raw.mustExec("DROP VIEW local_tanks");

  // Refused as a whole by another program's lock, then retried.
  raw.mustExec("BEGIN EXCLUSIVE");
  EXPECT_FALSE(store->save());
  raw.mustExec("ROLLBACK");
  // The view has been dropped and the locked save wrote nothing, so the old coins value stands
  // alone.
  EXPECT_EQ(fileHolds(), "1 / 0");

  // Nothing is set again before this save: the coins and rows left pending by two failed attempts
  // must go in now, together.
  ASSERT_TRUE(store->save());
  EXPECT_FALSE(store->hasUnsavedChanges());
  EXPECT_EQ(fileHolds(), "2 / 1");
  EXPECT_EQ(raw.one("SELECT count(*) FROM local_tanks"), "2");
}

TEST(LocalTable, OnlyTablesOfOtherNamesAreReportedAsANewerGames) {
  struct Case {
    const char* sql;
    std::string expectNote;  // "" when no note may appear
  };
  // The exempt prefix is lower-case "local_" with its underscore, so LOCAL_Y and localz are both
  // reported. The names come in byte order, capitals first, and the closing bracket in the
  // expected text proves that nothing follows localz.
  const std::vector<Case> cases = {
      {"CREATE TABLE local_tanks(id INTEGER PRIMARY KEY); CREATE TABLE local_x(a)", ""},
      {"CREATE TABLE local_tanks(id INTEGER PRIMARY KEY); CREATE TABLE aquarium_log(a); CREATE TABLE "
       "LOCAL_Y(a);"
       "CREATE TABLE localz(a)",
       "tables this version does not use: LOCAL_Y, aquarium_log, localz)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    TempDir dir;
    // The store opens and closes first, so the extra tables are added behind its back between two
    // opens.
    SqlitePrefStore::open(dir.path()).reset();
    {
      // The inner scope closes this connection before the store opens the file again.
      RawDb raw(prefsFile(dir));
      raw.mustExec(c.sql);
    }
    std::string message;
    auto store = SqlitePrefStore::open(dir.path(), &message);
    if (c.expectNote.empty()) {
      EXPECT_EQ(message, "");
    } else {
      EXPECT_NE(message.find(c.expectNote), std::string::npos) << message;
    }
    // Holds for both cases: even when other tables are listed, local_tanks must not be among them.
    EXPECT_EQ(message.find("local_tanks"), std::string::npos) << message;
  }
}

TEST(LocalTable, ATableOfAnotherShapeReadsEmptyAndIsRewrittenInOurs) {
  TempDir dir;
  SqlitePrefStore::open(dir.path()).reset();
  {
    RawDb raw(prefsFile(dir));
    raw.mustExec(
        "CREATE TABLE local_tanks(id INTEGER PRIMARY KEY, colour TEXT); INSERT INTO local_tanks VALUES(1, "
        "'x')");
  }
  LogCapture log;
  auto store = SqlitePrefStore::open(dir.path());
  // The file's table has the right name but no name or depth column. Reading gives no rows and
  // leaves a log entry naming the table, instead of returning half-filled rows.
  EXPECT_TRUE(store->readTable(kTanks).empty());
  EXPECT_NE(log.text().find("local_tanks"), std::string::npos) << log.text();
  ASSERT_TRUE(store->replaceTable(kTanks, localTankRows()));
  ASSERT_TRUE(store->save()) << "an old shape must not block saving";
  store.reset();
  // Two rows after a reopen show that the save replaced the old table, columns included, and did
  // not add to it.
  EXPECT_EQ(SqlitePrefStore::open(dir.path())->readTable(kTanks).size(), 2u);
}

TEST(LocalTable, NamesAndRowsThatDoNotFitAreRefused) {
  // This style starts the test program afresh for the death check instead of going on in a forked
  // copy, which matters if other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    LocalTable table;
    std::vector<TableRow> rows;
  };
  // A single integer cell fits a table with one id column, so where this row is used with such a
  // table the refusal must come from the name.
  const std::vector<TableRow> one = {{int64_t{1}}};
  const std::vector<Case> cases = {
      {"SQL in the table name", {"local_x; DROP TABLE prefs; --", {{"id", CellType::Int}}}, one},
      {"quote in the table name", {"local_x\"", {{"id", CellType::Int}}}, one},
      {"not a local table", {"prefs", {{"id", CellType::Int}}}, one},
      {"upper case", {"local_X", {{"id", CellType::Int}}}, one},
      {"prefix only", {"local_", {{"id", CellType::Int}}}, one},
      {"no columns", {"local_x", {}}, {}},
      {"SQL in a column name", {"local_x", {{"id) VALUES(1); DROP TABLE prefs; --", CellType::Int}}}, one},
      {"column starting with a digit", {"local_x", {{"1d", CellType::Int}}}, one},
      {"column twice",
       {"local_x", {{"id", CellType::Int}, {"id", CellType::Int}}},
       {{int64_t{1}, int64_t{2}}}},
      {"row too short", {"local_x", {{"id", CellType::Int}, {"a", CellType::Text}}}, one},
      {"text in an integer column", {"local_x", {{"id", CellType::Int}}}, {{std::string("1")}}},
      {"NULL cell", {"local_x", {{"id", CellType::Int}}}, {{TableCell{}}}},
      {"NaN", {"local_x", {{"id", CellType::Int}, {"f", CellType::Float}}}, {{int64_t{1}, std::nan("")}}},
      {"key twice", {"local_x", {{"id", CellType::Int}}}, {{int64_t{1}}, {int64_t{1}}}},
  };
  TempDir dir;
  auto sqlite = SqlitePrefStore::open(dir.path());
  MemoryPrefStore memory;
  // Both backends get the same list, so code tested on the memory store can't rely on a table that
  // SQLite would turn down. The casts give the list one common pointer type.
  for (PrefStore* store : {static_cast<PrefStore*>(sqlite.get()), static_cast<PrefStore*>(&memory)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      LogCapture log;
      // Starts as true so that only a call that really returned false passes below. In a debug
      // build the call runs in a child process and this copy never changes, hence maybe_unused.
      [[maybe_unused]] bool written = true;
      // A programmer's mistake: the assert stops a debug build; a release build refuses and logs.
      EXPECT_DEBUG_DEATH(written = store->replaceTable(c.table, c.rows), "replaceTable");
#ifdef NDEBUG
      EXPECT_FALSE(written);
      // One refused call logs one error, so a bad table or row set is reported once and not cell
      // by cell.
      EXPECT_EQ(log.count("error"), 1);
      EXPECT_TRUE(store->readTable(c.table).empty()) << "nothing kept";
#endif
    }
  }
  // Refused calls must not leave the store marked as changed, or the next save would have
  // something to write.
  EXPECT_FALSE(sqlite->hasUnsavedChanges());
  ASSERT_TRUE(sqlite->save());
  RawDb raw(prefsFile(dir));
  // The only table is prefs: no refused table was created, and the DROP TABLE texts in the names
  // were never run.
  EXPECT_EQ(raw.rows("SELECT name FROM sqlite_schema WHERE type = 'table'"),
            (std::vector<std::string>{"prefs"}));
}

}  // namespace
}  // namespace tp
