// A prefs file that cannot be used is moved aside, byte for byte, and the game starts fresh.
#include <random>

#include <gtest/gtest.h>

#include "platform/prefs/sqlite_prefs_store.h"
#include "prefs_test_support.h"

namespace tp {
namespace {

using test::LogCapture;
using test::RawDb;
using test::TempDir;
namespace fs = std::filesystem;

// mt19937 gives the same sequence for the same seed on all platforms, so a failing case can be
// repeated exactly; the cast keeps the low byte of each number.
std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

// A real store with enough rows to span many pages, closed cleanly.
void writeHealthyStore(const fs::path& dir) {
  auto store = SqlitePrefStore::open(dir);
  // The values alone take 3000 * 20 = 60,000 bytes, so the table and its key index each outgrow a
  // 4096-byte page.
  for (int i = 0; i < 3000; ++i) store->setString("key" + std::to_string(i), std::string(20, 'v'));
  ASSERT_TRUE(store->save());
}

// Overwrites the start of the root page of `btree` (a table or index) in a healthy store.
void damagePage(const fs::path& dir, const fs::path& file, const std::string& btree) {
  writeHealthyStore(dir);
  int root = 0, pageSize = 0;
  {
    // The inner block closes this connection before the file is edited as plain bytes below.
    RawDb raw(file);
    root = std::stoi(raw.one("SELECT rootpage FROM sqlite_schema WHERE name = '" + btree + "'"));
    pageSize = std::stoi(raw.one("PRAGMA page_size"));
  }
  // Page 1 holds the file header and the schema. A root beyond it keeps the damage out of both, so
  // the file still looks like a SQLite database.
  ASSERT_GT(root, 1);
  std::string bytes = test::readBytes(file);
  // SQLite numbers pages from 1, so page n starts at (n - 1) * pageSize: root 3 with 4096-byte
  // pages starts at 8192. Replacing 64 bytes with 64 keeps the file size, and the range covers the
  // page's b-tree header.
  bytes.replace(static_cast<size_t>(root - 1) * pageSize, 64, randomBytes(64, 2));
  test::writeBytes(file, bytes);
}

// One way to spoil a prefs file. `make` gets an empty folder and the path where the store looks
// for its file, and must leave a file there; `hasWal` says that it also leaves a "-wal" sibling,
// which raises the expected number of kept files from one to two.
struct Broken {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& file)> make;
  bool hasWal;
};

const std::vector<Broken> kBroken = {
    {"random bytes", [](const fs::path&, const fs::path& f) { test::writeBytes(f, randomBytes(8192, 1)); },
     false},
    {"zero-filled", [](const fs::path&, const fs::path& f) { test::writeBytes(f, std::string(8192, '\0')); },
     false},
    {"truncated",
     [](const fs::path& d, const fs::path& f) {
       writeHealthyStore(d);
       // The header survives the cut, but the pages in the second half that it still counts are
       // gone.
       fs::resize_file(f, fs::file_size(f) / 2);
     },
     false},
    {"damaged table page", [](const fs::path& d, const fs::path& f) { damagePage(d, f, "prefs"); }, false},
    // Reading every row never touches the key index; only the quick_check on open sees this.
    {"damaged index page",
     [](const fs::path& d, const fs::path& f) { damagePage(d, f, "sqlite_autoindex_prefs_1"); }, false},
    {"prefs table of another shape",
     [](const fs::path&, const fs::path& f) {
       // SQLite finds nothing wrong with this file; only its columns show that it is not a prefs
       // store.
       RawDb raw(f);
       raw.mustExec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('coins', x'01')");
     },
     false},
    {"prefs table without a unique key",
     [](const fs::path&, const fs::path& f) {
       // The columns match, but without a primary key nothing stops two rows from holding the same
       // key.
       RawDb raw(f);
       raw.mustExec(
           "CREATE TABLE prefs(key TEXT, type TEXT, value); INSERT INTO prefs VALUES('a', 'int', 1)");
     },
     false},
    {"prefs is a view",
     [](const fs::path&, const fs::path& f) {
       // Selecting from the view gives the right columns, yet SQLite refuses plain writes to a
       // view.
       RawDb raw(f);
       raw.mustExec(
           "CREATE TABLE t(key TEXT PRIMARY KEY, type TEXT, value); CREATE VIEW prefs AS SELECT * FROM t");
     },
     false},
    {"prefs table of another shape, its rows still in the write-ahead log",
     [](const fs::path& d, const fs::path& f) {
       // A copy taken while the writer was still running, as a crash leaves it.
       const fs::path src = d / "src";
       fs::create_directory(src);
       {
         RawDb raw(src / "db");
         // With automatic checkpoints off, the commits below stay in the log instead of moving
         // into the main file.
         raw.mustExec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0");
         raw.mustExec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('coins', x'01')");
         // Both copies must be made while `raw` is open, because closing the last connection
         // checkpoints the log and deletes it. The log is renamed to match `f`, as SQLite looks
         // for it under the database's name plus "-wal".
         fs::copy_file(src / "db", f);
         fs::copy_file(src / "db-wal", fs::path(f) += "-wal");
       }
       fs::remove_all(src);
     },
     true},
    {"random bytes with a write-ahead log beside them",
     [](const fs::path&, const fs::path& f) {
       test::writeBytes(f, randomBytes(8192, 3));
       fs::path wal = f;
       wal += "-wal";
       test::writeBytes(wal, randomBytes(4096, 4));
     },
     true},
};

TEST(SqlitePrefRecovery, BrokenFileIsKeptAsideAndAFreshStoreTakesOver) {
  for (const Broken& broken : kBroken) {
    SCOPED_TRACE(broken.name);
    // A new folder for each case keeps files set aside by an earlier case out of the count.
    TempDir dir;
    const fs::path file = dir.path() / SqlitePrefStore::kFileName;
    broken.make(dir.path(), file);
    // Read before open(), which moves the file away.
    const std::string original = test::readBytes(file);
    fs::path wal = file;
    wal += "-wal";
    const std::string originalWal = broken.hasWal ? test::readBytes(wal) : "";

    // Capturing starts after `make`, so that only what open() and the later calls log is counted.
    LogCapture log;
    std::string message;
    auto store = SqlitePrefStore::open(dir.path(), &message);

    const auto aside = test::filesStartingWith(dir.path(), "prefs.sqlite3.corrupt-");
    // Fatal on a mismatch, since the lines below index `aside` by position: the database first,
    // then its log.
    ASSERT_EQ(aside.size(), broken.hasWal ? 2u : 1u) << log.text();
    EXPECT_EQ(test::readBytes(aside[0]), original) << "the broken file must be kept exactly as found";
    if (broken.hasWal) {
      EXPECT_EQ(aside[1].filename().string(), aside[0].filename().string() + "-wal");
      EXPECT_EQ(test::readBytes(aside[1]), originalWal);
    }
    EXPECT_NE(message.find(aside[0].filename().string()), std::string::npos) << message;
    EXPECT_EQ(log.count("error"), 1) << log.text();

    ASSERT_TRUE(store->isPersistent());
    // The truncated and damaged-page cases did hold "key1", so finding it here would mean that old
    // rows had been salvaged.
    EXPECT_FALSE(store->hasKey("key1")) << "nothing is carried over from a broken file";
    store->setInt("after", 1);
    ASSERT_TRUE(store->save());
    // Closes the store first, so the value read next has to come from the file.
    store.reset();
    std::string again;
    EXPECT_EQ(SqlitePrefStore::open(dir.path(), &again)->getInt("after"), 1);
    EXPECT_EQ(again, "") << "the fresh file opens cleanly";
  }
}

TEST(SqlitePrefRecovery, ASecondBrokenFileDoesNotReplaceTheFirst) {
  TempDir dir;
  const fs::path file = dir.path() / SqlitePrefStore::kFileName;
  const std::string first = randomBytes(4096, 10), second = randomBytes(4096, 11);
  test::writeBytes(file, first);
  // Opening sets the first broken file aside and puts a fresh store in its place; reset() closes
  // that store at once.
  SqlitePrefStore::open(dir.path()).reset();
  fs::remove(file);  // removed with its -wal/-shm siblings by close; write the next broken one
  test::writeBytes(file, second);
  SqlitePrefStore::open(dir.path()).reset();

  std::vector<std::string> kept;
  for (const auto& p : test::filesStartingWith(dir.path(), "prefs.sqlite3.corrupt-")) {
    kept.push_back(test::readBytes(p));
  }
  // The two moves follow each other closely, so the names must differ even then. The contents are
  // looked up in either order, because the names need not sort by age.
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_NE(std::find(kept.begin(), kept.end(), first), kept.end());
  EXPECT_NE(std::find(kept.begin(), kept.end(), second), kept.end());
}

}  // namespace
}  // namespace tp
