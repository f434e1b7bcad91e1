// Damaged saved games through the real binary: each case damages a saved game's store in its own
// way, runs the game headless on it, and checks that the game plays on (exits 0, saves again), says
// what happened naming the file, keeps the damaged file aside byte for byte, and loses nothing that
// could be kept. Before the game runs, the read-only `prefs dump` looks at the damage: it must
// change nothing in the folder and say what it found (exit 2 for a damaged store).
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/time/random.h"
#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

const std::string kGame = std::string(TP_SOURCE_DIR) + "/assets";

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// 200 frames: the loading scene hands over to the first world, whose save runs on quit.
tp::test::RunResult play(const fs::path& data, int frames = 200) {
  return tp::test::runBinary(TP_BINARY, "--headless --frames " + std::to_string(frames) + " --assets " +
                                            kGame + " --data-dir " + data.string());
}

// SQL straight on a store file, as another program (or a newer game) would write it.
struct Db {
  sqlite3* db = nullptr;
  explicit Db(const fs::path& p) { sqlite3_open(p.c_str(), &db); }
  ~Db() { sqlite3_close(db); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  bool exec(const std::string& sql) {
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // The first column of the first row, as text; nullopt when there is no row.
  std::optional<std::string> one(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      out = t ? t : "";
    }
    sqlite3_finalize(st);
    return out;
  }
};

// A saved game the way the game leaves it, with some progress on it.
fs::path savedGame(const std::string& name) {
  const fs::path data = fs::temp_directory_path() / ("tp_damaged_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(data);
  EXPECT_EQ(play(data).code, 0);
  Db db(data / "prefs.sqlite3");
  EXPECT_TRUE(db.exec("UPDATE prefs SET value = 750 WHERE key = 'Currency_Cash'"));
  EXPECT_TRUE(db.exec("INSERT OR REPLACE INTO prefs VALUES('player_Level_', 'int', 4)"));
  return data;
}

// The renamed files a damaged store left in the folder: prefs.sqlite3.corrupt-*.
std::vector<fs::path> asideFiles(const fs::path& data) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(data)) {
    if (e.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0) out.push_back(e.path());
  }
  return out;
}

struct DamagedCase {
  const char* name;
  // Damages the saved game in `data`; returns the file whose bytes must be kept aside ("" for none).
  std::function<fs::path(const fs::path& data)> damage;
  std::vector<std::string> logSays;    // fragments of the log (the file name is always checked)
  bool keptAside;                      // a damaged file is expected renamed beside the fresh store
  std::optional<long long> cashAfter;  // Currency_Cash after the run; nullopt: not checked
  // Currency_Cash in the copy (prefs.sqlite3.unreadable-*) kept before the game wrote over a row it
  // could not read; nullopt: no such copy is expected.
  std::optional<std::string> copyHolds = std::nullopt;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) {
  *os << c.name;
}

fs::path store(const fs::path& data) {
  return data / "prefs.sqlite3";
}

const DamagedCase kCases[] = {
    {"TruncatedToHalf",
     [](const fs::path& d) {
       const std::string b = readBytes(store(d));
       writeBytes(store(d), b.substr(0, b.size() / 2));
       return store(d);
     },
     {"not a usable preferences file", "was kept as", "starts with fresh preferences"},
     true,
     100},
    {"TruncatedInsideTheHeader",
     [](const fs::path& d) {
       writeBytes(store(d), readBytes(store(d)).substr(0, 60));
       return store(d);
     },
     {"not a usable preferences file", "was kept as"},
     true,
     100},
    {"ZeroFilled",
     [](const fs::path& d) {
       writeBytes(store(d), std::string(fs::file_size(store(d)), '\0'));
       return store(d);
     },
     {"not a usable preferences file", "was kept as"},
     true,
     100},
    {"RandomBytes",
     [](const fs::path& d) {
       tp::Random::seed(9);
       std::string b(fs::file_size(store(d)), '\0');
       for (char& c : b) c = static_cast<char>(tp::Random::next32() & 0xff);
       writeBytes(store(d), b);
       return store(d);
     },
     {"not a usable preferences file", "was kept as"},
     true,
     100},
    {"GoodHeaderThenGarbagePages",
     [](const fs::path& d) {
       std::string b = readBytes(store(d));
       for (size_t i = 4096; i < b.size(); ++i) b[i] = static_cast<char>(i * 131);
       writeBytes(store(d), b);
       return store(d);
     },
     {"not a usable preferences file", "was kept as"},
     true,
     100},
    {"WalWithoutItsDatabase",
     [](const fs::path& d) {
       // a log the game wrote and never folded back, whose database has since gone missing
       const fs::path other = d / "elsewhere";
       fs::create_directories(other);
       Db db(other / "prefs.sqlite3");
       db.exec("PRAGMA journal_mode=WAL");
       db.exec("PRAGMA wal_autocheckpoint=0");
       db.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
       db.exec("INSERT INTO prefs VALUES('Currency_Cash', 'int', 9000)");
       fs::remove(store(d));
       fs::copy_file(other / "prefs.sqlite3-wal", store(d).string() + "-wal");
       return fs::path(store(d).string() + "-wal");
     },
     {"-wal without its database", "was kept as", "starts with fresh preferences"},
     true,
     100},
    {"FromANewerGame",
     [](const fs::path& d) {
       Db db(store(d));
       db.exec("CREATE TABLE storages(world TEXT, record TEXT)");
       db.exec("INSERT INTO storages VALUES('World_1', '{\"Fish_Koi\": 3}')");
       db.exec("PRAGMA user_version = 3");
       return fs::path();
     },
     {"newer version of the game", "schema version 3", "storages", "kept as they are"},
     false,
     750},
    {"CashSavedAsText",
     [](const fs::path& d) {
       // An escape sequence in the saved text reaches the log written out, not as a terminal command.
       Db(store(d)).exec(
           "UPDATE prefs SET type = 'string', value = 'lots' || char(27) || '[2J' WHERE key = "
           "'Currency_Cash'");
       return fs::path();
     },
     {"key 'Currency_Cash' is saved as string (\"lots\\x1b[2J\") but the game reads it as int",
      "uses its default", "the store as it was is kept as"},
     false,
     std::nullopt,
     "lots\x1b[2J"},
    {"RowTypeAndValueDisagree",
     [](const fs::path& d) {
       Db db(store(d));
       db.exec("UPDATE prefs SET value = 'seven hundred' WHERE key = 'Currency_Cash'");  // type stays int
       db.exec("UPDATE prefs SET type = 'float', value = 4.5 WHERE key = 'player_Level_'");
       return fs::path();
     },
     {"skipped row with key 'Currency_Cash': a int value is stored as text", "uses the default"},
     false,
     std::nullopt},
    // Plainly the number, in the wrong form: the number is kept (and the row as it was, in a copy).
    {"CashSavedAsARealNumber",
     [](const fs::path& d) {
       Db(store(d)).exec("UPDATE prefs SET value = 8505.5 WHERE key = 'Currency_Cash'");
       return fs::path();
     },
     {"key 'Currency_Cash': an int value is stored as a real number 8505.5; read as 8505"},
     false,
     8505,
     "8505.5"},
    {"CashSavedAsNumberText",
     [](const fs::path& d) {
       Db(store(d)).exec("UPDATE prefs SET value = '8505.5' WHERE key = 'Currency_Cash'");
       return fs::path();
     },
     {"key 'Currency_Cash': an int value is stored as text '8505.5'; read as 8505"},
     false,
     8505,
     "8505.5"},
    // Saved as a string row that holds nothing but the number: read as that number, the row kept.
    {"CashSavedAsStringOfDigits",
     [](const fs::path& d) {
       Db(store(d)).exec("UPDATE prefs SET type = 'string', value = '8505' WHERE key = 'Currency_Cash'");
       return fs::path();
     },
     {"key 'Currency_Cash' is saved as string (\"8505\") but the game reads it as int; read as 8505",
      "the store as it was is kept as"},
     false,
     8505,
     "8505"},
    {"CashBeyond32Bits",
     [](const fs::path& d) {
       Db(store(d)).exec("UPDATE prefs SET value = 5000000000 WHERE key = 'Currency_Cash'");
       return fs::path();
     },
     {},
     false,
     5000000000LL},
    // The right type but no amount the game can hold: play starts from 0, the row as saved is kept.
    {"CashSavedNegative",
     [](const fs::path& d) {
       Db(store(d)).exec("UPDATE prefs SET value = -50 WHERE key = 'Currency_Cash'");
       return fs::path();
     },
     {"\"Currency_Cash\" holds -50, below 0; starting from 0"},
     false,
     std::nullopt,
     "-50"},
    // One flipped bit in the key index: quick_check passes it, and a save would then add a second
    // Currency_Cash row that no later start reads. The full check finds it and the index is rebuilt.
    {"KeyIndexBitFlip",
     [](const fs::path& d) {
       int root = 0, pageSize = 0;
       {
         Db db(store(d));
         root = std::stoi(db.one("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'")
                              .value_or("0"));
         pageSize = std::stoi(db.one("PRAGMA page_size").value_or("0"));
         EXPECT_EQ(db.one("PRAGMA quick_check"), "ok");
       }
       std::string b = readBytes(store(d));
       const size_t page = static_cast<size_t>(root - 1) * static_cast<size_t>(pageSize);
       const size_t at = b.find("Currency_Cash", page);
       EXPECT_TRUE(root > 0 && at != std::string::npos && at < page + static_cast<size_t>(pageSize));
       if (at != std::string::npos)
         b[at + 12] = static_cast<char>(b[at + 12] ^ 0x01);  // "...Cash" -> "...Casi"
       writeBytes(store(d), b);
       EXPECT_EQ(Db(store(d)).one("PRAGMA quick_check"), "ok") << "the damage quick_check does not see";
       return store(d);
     },
     {"index of its keys was damaged", "rebuilt from the rows", "kept as"},
     true,
     750},
    // A log copied in from another database: replayed, it would replace the whole save.
    {"WalOfAnotherDatabase",
     [](const fs::path& d) {
       const fs::path other = d / "elsewhere";
       fs::create_directories(other);
       Db db(other / "other.sqlite3");
       db.exec("PRAGMA journal_mode=WAL");
       db.exec("PRAGMA wal_autocheckpoint=0");
       db.exec("CREATE TABLE songs(title TEXT)");
       db.exec("INSERT INTO songs VALUES('tide'), ('shore')");
       fs::copy_file(other / "other.sqlite3-wal", store(d).string() + "-wal");
       return fs::path(store(d).string() + "-wal");
     },
     {"is not the log of", "the pair is kept as", "carries on from"},
     true,
     750},
    // A folder where the lock file belongs: the game locks the data folder itself and plays on.
    {"LockIsAFolder",
     [](const fs::path& d) {
       fs::remove(d / "tidepool.lock");
       fs::create_directories(d / "tidepool.lock");
       return d / "tidepool.lock";
     },
     {"is not a plain file, so it cannot serve as the lock"},
     false,
     750},
};

// Every file in the folder with its bytes (folders by name only), to see that a tool changed nothing.
std::map<std::string, std::string> folderState(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    out[e.path().string()] = e.is_regular_file() ? readBytes(e.path()) : "<folder>";
  return out;
}

class DamagedStore : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedStore, GamePlaysOnSaysWhatHappenedAndKeepsTheDamagedFile) {
  const DamagedCase& c = GetParam();
  const fs::path data = savedGame(c.name);
  const fs::path damaged = c.damage(data);
  const bool damagedIsFile = !damaged.empty() && fs::is_regular_file(damaged);
  const std::string damagedBytes = damagedIsFile ? readBytes(damaged) : "";

  // the read-only tool first: it says what it found and leaves everything as it was
  const std::map<std::string, std::string> before = folderState(data);
  const tp::test::RunResult dump = tp::test::runBinary(TP_BINARY, "prefs dump --data-dir " + data.string());
  EXPECT_EQ(dump.code, c.keptAside ? 2 : 0) << dump.out;
  if (c.keptAside) {
    EXPECT_NE(dump.out.find("is damaged; nothing was changed there"), std::string::npos) << dump.out;
  }
  EXPECT_EQ(folderState(data), before) << "prefs dump changed the folder:\n" << dump.out;

  const tp::test::RunResult r = play(data);
  EXPECT_EQ(r.code, 0) << r.out;
  const fs::path named = damaged.empty() ? store(data) : damaged;
  if (!c.logSays.empty()) {
    EXPECT_NE(r.out.find(named.string()), std::string::npos) << "the log names the file:\n" << r.out;
  }
  for (const std::string& says : c.logSays)
    EXPECT_NE(r.out.find(says), std::string::npos) << says << "\n" << r.out;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "a saved text reached the log unescaped:\n" << r.out;

  const std::vector<fs::path> aside = asideFiles(data);
  if (c.keptAside) {
    // the damaged file, and the database beside a foreign log: each kept as it was
    ASSERT_FALSE(aside.empty()) << r.out;
    EXPECT_TRUE(std::any_of(aside.begin(), aside.end(), [&](const fs::path& p) {
      return readBytes(p) == damagedBytes;
    })) << "the damaged file is kept exactly as it was";
    const fs::path database =
        *std::min_element(aside.begin(), aside.end(), [](const fs::path& a, const fs::path& b) {
          return a.string().size() < b.string().size();
        });  // prefs.sqlite3.corrupt-<time>, not its -wal
    EXPECT_NE(r.out.find(database.string()), std::string::npos) << "the log says where it went:\n" << r.out;
  } else {
    EXPECT_TRUE(aside.empty()) << aside.front();
  }
  if (c.copyHolds) {
    std::vector<fs::path> copies;
    for (const auto& e : fs::directory_iterator(data))
      if (e.path().filename().string().rfind("prefs.sqlite3.unreadable-", 0) == 0) copies.push_back(e.path());
    ASSERT_EQ(copies.size(), 1u) << r.out;
    EXPECT_EQ(Db(copies[0]).one("SELECT value FROM prefs WHERE key = 'Currency_Cash'"), *c.copyHolds);
  }

  // playable: the store beside it is sound and holds what this run saved
  Db db(store(data));
  EXPECT_EQ(db.one("PRAGMA integrity_check"), "ok");
  EXPECT_TRUE(db.one("SELECT value FROM prefs WHERE key = 'QuitTime_'")) << "the run saved";
  if (c.cashAfter) {
    EXPECT_EQ(db.one("SELECT value FROM prefs WHERE key = 'Currency_Cash'"), std::to_string(*c.cashAfter));
  }
  if (std::string(c.name) == "FromANewerGame") {
    EXPECT_EQ(db.one("SELECT record FROM storages"), "{\"Fish_Koi\": 3}")
        << "what this version does not know stays";
    EXPECT_EQ(db.one("PRAGMA user_version"), "3");
    EXPECT_EQ(db.one("SELECT value FROM prefs WHERE key = 'player_Level_'"), "4");
  }
  // a second run on what the first one left starts clean
  const tp::test::RunResult again = play(data);
  EXPECT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(again.out.find("not a usable"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("was damaged"), std::string::npos) << again.out;
  EXPECT_EQ(again.out.find("is not the log of"), std::string::npos) << again.out;
  EXPECT_EQ(asideFiles(data).size(), aside.size());
  if (c.cashAfter) {
    Db db(store(data));
    EXPECT_EQ(db.one("SELECT value FROM prefs WHERE key = 'Currency_Cash'"), std::to_string(*c.cashAfter));
    EXPECT_EQ(db.one("SELECT count(*) FROM prefs WHERE key = 'Currency_Cash'"), "1") << "one row per key";
  }
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DamagedCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
