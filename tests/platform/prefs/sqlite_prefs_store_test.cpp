// The SQLite store's own promises: what lands in the file and when, what it does with rows it
// cannot read, how a refused commit is retried, and how it copes without a usable folder.
#include <gtest/gtest.h>

#include "platform/prefs/sqlite_prefs_store.h"
#include "prefs_test_support.h"

namespace tp {
namespace {

using test::LogCapture;
using test::RawDb;
using test::TempDir;
namespace fs = std::filesystem;

using test::prefsFile;

TEST(SqlitePrefStore, WritesReachTheFileOnlyOnSave) {
  TempDir dir;
  auto store = SqlitePrefStore::open(dir.path());
  ASSERT_TRUE(store->isPersistent());
  store->setInt("coins", 120);
  store->setFloat("volume", 0.5f);
  store->setString("tank", "lagoon");
  EXPECT_TRUE(store->hasUnsavedChanges());

  RawDb other(prefsFile(dir));
  EXPECT_EQ(other.one("SELECT count(*) FROM prefs"), "0") << "nothing may be written before save()";

  ASSERT_TRUE(store->save());
  EXPECT_FALSE(store->hasUnsavedChanges());
  // Each type under its own name and in its natural storage class.
  EXPECT_EQ(other.rows("SELECT key, type, typeof(value), value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"coins|int|integer|120", "tank|string|text|lagoon",
                                      "volume|float|real|0.5"}));
  EXPECT_EQ(other.one("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(other.one("SELECT sql FROM sqlite_schema WHERE name = 'prefs'"),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
            "('int','float','string')), value)");

  store->setInt("coins", 130);
  store->deleteKey("tank");
  EXPECT_EQ(other.one("SELECT value FROM prefs WHERE key = 'coins'"), "120");
  EXPECT_EQ(other.one("SELECT count(*) FROM prefs WHERE key = 'tank'"), "1");
  {
    LogCapture log;
    store.reset();  // the game quit without saving
    EXPECT_EQ(log.count("warning"), 1) << "dropping unsaved changes must be visible in the log";
  }
  auto reopened = SqlitePrefStore::open(dir.path());
  EXPECT_EQ(reopened->getInt("coins"), 120);
  EXPECT_EQ(reopened->getString("tank"), "lagoon");
}

TEST(SqlitePrefStore, UnreadableRowsAreSkippedAndEverythingElseIsKept) {
  TempDir dir;
  {
    // As a person editing the file by hand might leave it: the same columns without the CHECK,
    // plus a table of their own.
    RawDb raw(prefsFile(dir));
    raw.mustExec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
    raw.mustExec("CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('keep me')");
    raw.mustExec(
        "INSERT INTO prefs VALUES"
        "('good.int', 'int', 5), ('good.float', 'float', 1.25), ('good.float_as_integer', 'float', 2),"
        "('good.string', 'string', 'hi'),"
        "('bad.type', 'bool', 1), ('bad.int_as_text', 'int', 'five'), ('bad.int_too_big', 'int', 4294967296),"
        "('bad.int_as_real', 'int', 1.5), ('bad.float_as_text', 'float', 'x'), ('bad.float_too_big', "
        "'float', 1e300),"
        "('bad.string_as_int', 'string', 7), ('bad.string_as_blob', 'string', x'00ff'),"
        "('bad.null', 'int', NULL), (NULL, 'int', 1)");
  }
  LogCapture log;
  std::string message;
  auto store = SqlitePrefStore::open(dir.path(), &message);
  ASSERT_TRUE(store->isPersistent());

  EXPECT_EQ(store->getInt("good.int"), 5);
  EXPECT_EQ(store->getFloat("good.float"), 1.25f);
  EXPECT_EQ(store->getFloat("good.float_as_integer"), 2.0f);
  EXPECT_EQ(store->getString("good.string"), "hi");
  std::vector<std::string> loaded;
  store->forEach([&](std::string_view key, const PrefValue&) { loaded.emplace_back(key); });
  // Ints are 64-bit; a real where an int belongs is plainly that number (its whole part).
  EXPECT_EQ(store->getLong("bad.int_too_big"), 4294967296);
  EXPECT_EQ(store->getInt("bad.int_as_real"), 1);
  EXPECT_NE(log.text().find("key 'bad.int_as_real': an int value is stored as a real number 1.5; read as 1"),
            std::string::npos)
      << log.text();
  EXPECT_EQ(loaded.size(), 6u) << "only the good rows load";
  for (const char* bad : {"bad.type", "bad.int_as_text", "bad.float_as_text", "bad.float_too_big",
                          "bad.string_as_int", "bad.string_as_blob", "bad.null"}) {
    EXPECT_FALSE(store->hasKey(bad)) << bad;
    EXPECT_NE(log.text().find(std::string("'") + bad + "'"), std::string::npos) << "no warning names " << bad;
  }
  EXPECT_EQ(log.count("warning"), 9) << "8 skipped rows and 1 salvaged one";
  EXPECT_EQ(log.count("error"), 0) << "a readable file with some bad rows is not a broken file";
  EXPECT_NE(message.find("skipped 8"), std::string::npos) << message;
  EXPECT_TRUE(test::filesStartingWith(dir.path(), "prefs.sqlite3.corrupt").empty());
  EXPECT_EQ(store->getInt("bad.int_too_big", -1), -1) << "beyond 32 bits for a 32-bit reader";

  // Saving rewrites only what changed; deleting a skipped key is how its row goes away.
  store->setInt("good.int", 6);
  store->deleteKey("bad.type");
  ASSERT_TRUE(store->save());
  RawDb raw(prefsFile(dir));
  EXPECT_EQ(raw.one("SELECT body FROM notes"), "keep me");
  EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'good.int'"), "6");
  EXPECT_EQ(raw.one("SELECT count(*) FROM prefs WHERE key = 'bad.type'"), "0");
  EXPECT_EQ(raw.one("SELECT value FROM prefs WHERE key = 'bad.int_as_text'"), "five");
  // The save that first wrote over a row the game could not read kept the file as it was.
  const std::vector<fs::path> copies = test::filesStartingWith(dir.path(), "prefs.sqlite3.unreadable-");
  ASSERT_EQ(copies.size(), 1u);
  RawDb copy(copies[0]);
  EXPECT_EQ(copy.one("SELECT value FROM prefs WHERE key = 'bad.type'"), "1");
  EXPECT_EQ(copy.one("SELECT value FROM prefs WHERE key = 'good.int'"), "5");
  EXPECT_NE(log.text().find(copies[0].string()), std::string::npos) << "the log says where the copy is";
  // Rows that are only read never cost a copy: a second save with an ordinary change makes none.
  store->setInt("good.int", 7);
  ASSERT_TRUE(store->save());
  EXPECT_EQ(test::filesStartingWith(dir.path(), "prefs.sqlite3.unreadable-").size(), 1u);
}

// saveSoon hands the changed keys to the store's writer thread: the caller goes on at once, the
// next save() waits for the commit, a later batch replaces what an earlier one had not yet
// written, and a commit the file refuses leaves its keys pending for the next save.
TEST(SqlitePrefStore, SaveSoonCommitsOnTheWriterThreadAndKeepsWhatItCouldNotWrite) {
  TempDir dir;
  auto store = SqlitePrefStore::open(dir.path());
  store->setInt("coins", 1);
  store->setString("tank", "lagoon");
  store->saveSoon();
  store->setInt("coins", 2);  // while the first may still be on its way
  store->deleteKey("tank");
  store->saveSoon();
  ASSERT_TRUE(store->save());  // waits for the writer
  EXPECT_FALSE(store->hasUnsavedChanges());
  {
    RawDb check(prefsFile(dir));
    EXPECT_EQ(check.rows("SELECT key, value FROM prefs ORDER BY key"), (std::vector<std::string>{"coins|2"}));
  }

  store->setBusyTimeout(std::chrono::milliseconds(20));
  LogCapture log;
  {
    RawDb locker(prefsFile(dir));
    locker.mustExec("BEGIN EXCLUSIVE");
    store->setInt("coins", 3);
    store->saveSoon();
    EXPECT_TRUE(store->hasUnsavedChanges());
    EXPECT_FALSE(store->save()) << "the writer's failure comes back: the keys are still pending";
    EXPECT_TRUE(store->hasUnsavedChanges());
    EXPECT_EQ(store->getInt("coins"), 3);
    locker.mustExec("ROLLBACK");
  }
  EXPECT_GE(log.count("error"), 1);
  EXPECT_NE(log.text().find(prefsFile(dir).string()), std::string::npos) << "the error names the file";
  ASSERT_TRUE(store->save());
  store.reset();
  EXPECT_EQ(SqlitePrefStore::open(dir.path())->getInt("coins"), 3);

  // closing hands over what is still queued: nothing handed to saveSoon is dropped
  store = SqlitePrefStore::open(dir.path());
  store->setInt("coins", 4);
  store->saveSoon();
  store.reset();
  EXPECT_EQ(SqlitePrefStore::open(dir.path())->getInt("coins"), 4);
}

// waitForSaves is the point a killed game waits for: everything handed to saveSoon is in the file
// (read by another connection) when it returns true, and a refused commit returns false with its
// keys pending again, while the game goes on reading its own values.
TEST(SqlitePrefStore, WaitForSavesReturnsWithTheHandedOverKeysInTheFile) {
  TempDir dir;
  auto store = SqlitePrefStore::open(dir.path());
  EXPECT_TRUE(store->waitForSaves()) << "nothing handed over: nothing to wait for";
  store->setInt("coins", 5);
  store->setString("tank", "reef");
  store->saveSoon();
  ASSERT_TRUE(store->waitForSaves());
  EXPECT_FALSE(store->hasUnsavedChanges());
  {
    RawDb check(prefsFile(dir));
    EXPECT_EQ(check.rows("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"coins|5", "tank|reef"}));
  }

  store->setBusyTimeout(std::chrono::milliseconds(20));
  LogCapture log;
  {
    RawDb locker(prefsFile(dir));
    locker.mustExec("BEGIN EXCLUSIVE");
    store->setInt("coins", 6);
    store->saveSoon();
    EXPECT_FALSE(store->waitForSaves()) << "the writer could not commit";
    EXPECT_TRUE(store->hasUnsavedChanges()) << "its keys are pending again";
    EXPECT_EQ(store->getInt("coins"), 6);
    locker.mustExec("ROLLBACK");
  }
  store->saveSoon();
  ASSERT_TRUE(store->waitForSaves());
  RawDb check(prefsFile(dir));
  EXPECT_EQ(check.rows("SELECT value FROM prefs WHERE key = 'coins'"), (std::vector<std::string>{"6"}));
}

// Each batch handed to the writer reuses the rows of the last committed one, filled in place: a
// smaller batch after a larger one writes its own rows only, never the earlier batch's rest (here
// an old value that a save in between had replaced, and a key deleted since), and a value that
// changes kind in a reused row is written as its new kind.
TEST(SqlitePrefStore, ABatchAfterALargerOneWritesOnlyItsOwnRows) {
  TempDir dir;
  auto store = SqlitePrefStore::open(dir.path());
  const std::string longKey(60, 'k');  // beyond a short string's own room
  store->setInt(longKey, 1);
  store->setString("tank", "lagoon with a long name, kept on the heap");
  store->setInt("coins", 1);
  store->setInt("gems", 1);
  store->saveSoon();
  ASSERT_TRUE(store->waitForSaves());

  store->setInt("coins", 5);
  store->deleteKey("gems");
  ASSERT_TRUE(store->save());  // on the main thread, not through a batch

  store->setFloat(longKey, 2.5f);  // the reused row held an int
  store->saveSoon();
  ASSERT_TRUE(store->waitForSaves());
  store->setString("tank", "reef");
  store->saveSoon();
  ASSERT_TRUE(store->waitForSaves());

  RawDb check(prefsFile(dir));
  EXPECT_EQ(check.rows("SELECT key, type, value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"coins|int|5", longKey + "|float|2.5", "tank|string|reef"}));
}

TEST(SqlitePrefStore, ARefusedCommitStaysPendingAndIsRetried) {
  TempDir dir;
  auto store = SqlitePrefStore::open(dir.path());
  store->setInt("kept", 1);
  store->setInt("doomed", 2);
  ASSERT_TRUE(store->save());
  store->setBusyTimeout(std::chrono::milliseconds(20));

  LogCapture log;
  RawDb locker(prefsFile(dir));
  locker.mustExec("BEGIN EXCLUSIVE");
  store->setInt("kept", 10);
  store->setString("added", "new");
  store->deleteKey("doomed");
  EXPECT_FALSE(store->save());
  EXPECT_FALSE(store->save()) << "still locked";
  EXPECT_EQ(log.count("error"), 1) << "one error per streak of failures, not one per attempt";
  EXPECT_NE(log.text().find(prefsFile(dir).string()), std::string::npos) << "the error names the file";
  EXPECT_TRUE(store->hasUnsavedChanges());
  EXPECT_EQ(store->getInt("kept"), 10) << "the game keeps seeing its own writes";
  EXPECT_FALSE(store->hasKey("doomed"));

  locker.mustExec("ROLLBACK");
  EXPECT_TRUE(store->save());
  EXPECT_FALSE(store->hasUnsavedChanges());
  EXPECT_EQ(log.count("info"), 1) << "recovery is reported";
  {
    RawDb check(prefsFile(dir));
    EXPECT_EQ(check.rows("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"added|new", "kept|10"}));
  }

  // A new streak is reported again; a pending deleteAll is retried like any other write.
  locker.mustExec("BEGIN EXCLUSIVE");
  store->deleteAll();
  EXPECT_FALSE(store->save());
  EXPECT_EQ(log.count("error"), 2);
  locker.mustExec("ROLLBACK");
  EXPECT_TRUE(store->save());
  RawDb check(prefsFile(dir));
  EXPECT_EQ(check.one("SELECT count(*) FROM prefs"), "0");
}

struct Unopenable {
  const char* name;
  // Prepares `base` so that no store can be made in the returned data folder.
  std::function<fs::path(const fs::path& base)> arrange;
  // What must still be there untouched afterwards.
  std::function<void(const fs::path& dataDir)> check;
};

TEST(SqlitePrefStore, WithoutAUsableFolderValuesStayInMemoryAndSaveFails) {
  // chmod cannot stop root, so the folder is made unusable by its shape instead.
  const std::vector<Unopenable> cases = {
      {"data folder under a regular file",
       [](const fs::path& base) {
         test::writeBytes(base / "not-a-folder", "x");
         return base / "not-a-folder" / "data";
       },
       [](const fs::path& dataDir) { EXPECT_EQ(test::readBytes(dataDir.parent_path()), "x"); }},
      {"prefs file name taken by a folder",
       [](const fs::path& base) {
         fs::create_directories(base / "data" / SqlitePrefStore::kFileName / "inner");
         return base / "data";
       },
       [](const fs::path& dataDir) {
         EXPECT_TRUE(fs::is_directory(dataDir / SqlitePrefStore::kFileName / "inner"));
         EXPECT_TRUE(test::filesStartingWith(dataDir, "prefs.sqlite3.corrupt").empty())
             << "a file we cannot open is not a broken file: it must stay where it is";
       }},
  };
  for (const Unopenable& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path dataDir = c.arrange(dir.path());
    LogCapture log;
    std::string message;
    auto store = SqlitePrefStore::open(dataDir, &message);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_FALSE(message.empty());
    store->setInt("coins", 3);
    EXPECT_EQ(store->getInt("coins"), 3);
    EXPECT_FALSE(store->save());
    EXPECT_FALSE(store->save());
    EXPECT_EQ(store->getInt("coins"), 3);
    EXPECT_EQ(log.count("error"), 2) << "one at open, one at the first failed save: " << log.text();
    c.check(dataDir);
  }
}

}  // namespace
}  // namespace tp
