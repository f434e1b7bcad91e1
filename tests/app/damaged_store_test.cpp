// Damaged saved games through the real binary: each case damages a saved game's store in its own
// way, runs the game headless on it, and checks that the game plays on (exits 0, saves again), says
// what happened naming the file, and keeps the damaged file aside byte for byte.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
  return tp::test::runBinary(TP_BINARY, "--headless --frames " + std::to_string(frames) + " --assets " + kGame +
                                            " --data-dir " + data.string());
}

// SQL straight on a store file, as another program (or a newer game) would write it.
struct Db {
  sqlite3* db = nullptr;
  explicit Db(const fs::path& p) { sqlite3_open(p.c_str(), &db); }
  ~Db() { sqlite3_close(db); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  bool exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The first column of the first row, as text; nullopt when there is no row.
  std::optional<std::string> one(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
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
  std::vector<std::string> logSays;  // fragments of the log (the file name is always checked)
  bool keptAside;                    // a damaged file is expected renamed beside the fresh store
  std::optional<int> cashAfter;      // Currency_Cash after the run; nullopt: not checked
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

fs::path store(const fs::path& data) { return data / "prefs.sqlite3"; }

const DamagedCase kCases[] = {
    {"TruncatedToHalf",
     [](const fs::path& d) {
       const std::string b = readBytes(store(d));
       writeBytes(store(d), b.substr(0, b.size() / 2));
       return store(d);
     },
     {"not a usable preferences file", "was kept as", "starts with fresh preferences"}, true, 100},
    {"TruncatedInsideTheHeader",
     [](const fs::path& d) {
       writeBytes(store(d), readBytes(store(d)).substr(0, 60));
       return store(d);
     },
     {"not a usable preferences file", "was kept as"}, true, 100},
    {"ZeroFilled",
     [](const fs::path& d) {
       writeBytes(store(d), std::string(fs::file_size(store(d)), '\0'));
       return store(d);
     },
     {"not a usable preferences file", "was kept as"}, true, 100},
    {"RandomBytes",
     [](const fs::path& d) {
       tp::Random::seed(9);
       std::string b(fs::file_size(store(d)), '\0');
       for (char& c : b) c = static_cast<char>(tp::Random::next32() & 0xff);
       writeBytes(store(d), b);
       return store(d);
     },
     {"not a usable preferences file", "was kept as"}, true, 100},
    {"GoodHeaderThenGarbagePages",
     [](const fs::path& d) {
       std::string b = readBytes(store(d));
       for (size_t i = 4096; i < b.size(); ++i) b[i] = static_cast<char>(i * 131);
       writeBytes(store(d), b);
       return store(d);
     },
     {"not a usable preferences file", "was kept as"}, true, 100},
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
     {"-wal without its database", "was kept as", "starts with fresh preferences"}, true, 100},
    {"FromANewerGame",
     [](const fs::path& d) {
       Db db(store(d));
       db.exec("CREATE TABLE storages(world TEXT, record TEXT)");
       db.exec("INSERT INTO storages VALUES('World_1', '{\"Fish_Koi\": 3}')");
       db.exec("PRAGMA user_version = 3");
       return fs::path();
     },
     {"newer version of the game", "schema version 3", "storages", "kept as they are"}, false, 750},
    {"CashSavedAsText",
     [](const fs::path& d) {
       Db(store(d)).exec("UPDATE prefs SET type = 'string', value = 'lots' WHERE key = 'Currency_Cash'");
       return fs::path();
     },
     {"key 'Currency_Cash' is saved as string (\"lots\") but the game reads it as int", "uses its default"},
     false, std::nullopt},
    {"RowTypeAndValueDisagree",
     [](const fs::path& d) {
       Db db(store(d));
       db.exec("UPDATE prefs SET value = 'seven hundred' WHERE key = 'Currency_Cash'");  // type stays int
       db.exec("UPDATE prefs SET type = 'float', value = 4.5 WHERE key = 'player_Level_'");
       return fs::path();
     },
     {"skipped row with key 'Currency_Cash': a int value is stored as text", "uses the default"}, false,
     std::nullopt},
};

class DamagedStore : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedStore, GamePlaysOnSaysWhatHappenedAndKeepsTheDamagedFile) {
  const DamagedCase& c = GetParam();
  const fs::path data = savedGame(c.name);
  const fs::path damaged = c.damage(data);
  const std::string damagedBytes = damaged.empty() ? "" : readBytes(damaged);

  const tp::test::RunResult r = play(data);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find(store(data).string()), std::string::npos) << "the log names the file:\n" << r.out;
  for (const std::string& says : c.logSays) EXPECT_NE(r.out.find(says), std::string::npos) << says << "\n" << r.out;

  const std::vector<fs::path> aside = asideFiles(data);
  if (c.keptAside) {
    ASSERT_EQ(aside.size(), 1u) << r.out;
    EXPECT_EQ(readBytes(aside[0]), damagedBytes) << "the damaged file is kept exactly as it was";
    EXPECT_NE(r.out.find(aside[0].string()), std::string::npos) << "the log says where it went:\n" << r.out;
  } else {
    EXPECT_TRUE(aside.empty()) << aside.front();
  }

  // playable: the store beside it is sound and holds what this run saved
  Db db(store(data));
  EXPECT_EQ(db.one("PRAGMA integrity_check"), "ok");
  EXPECT_TRUE(db.one("SELECT value FROM prefs WHERE key = 'QuitTime_'")) << "the run saved";
  if (c.cashAfter) {
    EXPECT_EQ(db.one("SELECT value FROM prefs WHERE key = 'Currency_Cash'"), std::to_string(*c.cashAfter));
  }
  if (std::string(c.name) == "FromANewerGame") {
    EXPECT_EQ(db.one("SELECT record FROM storages"), "{\"Fish_Koi\": 3}") << "what this version does not know stays";
    EXPECT_EQ(db.one("PRAGMA user_version"), "3");
    EXPECT_EQ(db.one("SELECT value FROM prefs WHERE key = 'player_Level_'"), "4");
  }
  // a second run on what the first one left starts clean
  const tp::test::RunResult again = play(data);
  EXPECT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(again.out.find("not a usable"), std::string::npos) << again.out;
  EXPECT_EQ(asideFiles(data).size(), aside.size());
  fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DamagedCase>& i) { return std::string(i.param.name); });

}  // namespace
