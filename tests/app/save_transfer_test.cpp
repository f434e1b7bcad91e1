// Saves a player carries: the export of every kind of value and table, read back and exported
// again byte for byte; the refusal of every kind of damaged file, naming the file and the key,
// with nothing changed; and the same through the real binary, with its backup and its lock.
#include "app/save_transfer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "app/app_session.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/pref_codecs.h"
#include "services/stored_notification_service.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace tp {
namespace {

namespace fs = std::filesystem;

// A store with one of everything the game saves.
void fill(PrefStore& s) {
  s.setInt("Level_", 3);
  // The two 64-bit limits catch a route through a double, which cannot hold 9223372036854775807
  // and would round it to 9223372036854775808.
  s.setLong("Currency_Cash", std::numeric_limits<int64_t>::max());
  s.setLong("Debt", std::numeric_limits<int64_t>::min());
  // 0.8 has no exact binary form: widened to a double, this float prints as 0.800000011920929, so
  // the export has to write it with float precision to get the "0.8" the test below expects.
  s.setFloat("PlayTime_Sec_", 0.8f);
  // JSON has no number for infinity, so these two values need a spelling of their own in the save
  // to come back.
  s.setFloat("Far", std::numeric_limits<float>::infinity());
  s.setFloat("Near", -std::numeric_limits<float>::infinity());
  s.setString("name", "Tidepool \"bay\"\n");
  // The negative entry makes sure that the sign survives the packing of the array into a string
  // value.
  const int ids[] = {2, 14, -7};
  setIntArray(s, "Collection", ids);
  setIntArray(s, "Empty", {});
  s.setString("QuitTime_", "2026-12-26 07:00:00");
  // The length counts bytes: two that are not UTF-8, then six of plain text. The space after \xfe
  // must stay, since a "b" right behind it would be read as another hex digit.
  s.setString("raw", std::string("\xff\xfe bytes", 8));  // not UTF-8: travels as Base64
  s.replaceTable(StoredNotificationService::kChannelTable,
                 {{std::string("idle"), std::string("Idle"), std::string("High")}});
  // The first cell is an int64_t and the others are text, so a row of mixed cell types makes the
  // round trip too.
  s.replaceTable(StoredNotificationService::kScheduleTable,
                 {{int64_t{1}, std::string("Back!"), std::string("Fish wait"), std::string("fish"),
                   std::string("2026-12-27 09:00:00"), std::string("idle")}});
}

// Store a goes to text, through the parser and readSave into store b, and out to text again.
// Comparing the two texts covers every value of fill at once; the reads after that look at b
// directly, and the last checks pin the file format.
TEST(SaveTransfer, ExportReadApplyExportIsByteIdentical) {
  MemoryPrefStore a;
  fill(a);
  const std::string first = saveText(exportSave(a));
  std::string error;
  const auto save = readSave(nlohmann::json::parse(first), "a.json", &error);
  // Stops the test here on a refusal, because the save is dereferenced below.
  ASSERT_TRUE(save) << error;
  MemoryPrefStore b;
  b.setInt("stale", 1);  // a key the save does not have goes
  applySave(b, *save);
  EXPECT_FALSE(b.hasKey("stale"));
  // Equal bytes also require that the order of keys and the spelling of numbers do not depend on
  // how a store was filled.
  EXPECT_EQ(saveText(exportSave(b)), first);
  EXPECT_EQ(b.getLong("Currency_Cash"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(b.getString("raw"), std::string("\xff\xfe bytes", 8));
  EXPECT_EQ(getIntArray(b, "Collection"), (std::vector<int>{2, 14, -7}));
  EXPECT_EQ(b.readTable(StoredNotificationService::kScheduleTable).size(), 1u);
  const auto doc = nlohmann::json::parse(first);
  // A round trip still passes when writer and reader change together, so the names and spellings
  // that saves already exported rely on are checked literally from here on.
  EXPECT_EQ(doc["version"], 1);
  EXPECT_EQ(doc["prefs"]["Collection"]["form"], "int-array");
  EXPECT_EQ(doc["prefs"]["QuitTime_"]["form"], "date-time");
  EXPECT_EQ(doc["prefs"]["PlayTime_Sec_"]["value"].dump(), "0.8");
  EXPECT_TRUE(doc["prefs"]["raw"].contains("bytes"));
}

// Each case is well-formed JSON with one fault in its content, since parse would throw on broken
// syntax before readSave saw it. Text that is not JSON at all goes through the real binary in the
// last test.
TEST(SaveTransfer, RefusesEveryFaultNamingWhereAndWhat) {
  struct Case {
    const char* name;
    const char* doc;
    const char* says;  // in the message
  };
  // Left open on purpose: a case's document becomes the value of "prefs", and the loop adds the
  // closing brace.
  const std::string head = R"({"format": "tidepool-save", "version": 1, "tables": {}, "prefs": )";
  // Some numbers sit just past a limit: 18446744073709551615 fits an unsigned 64-bit integer but
  // not a signed one, and 1e300 fits a double but not a float.
  const Case cases[] = {
      {"not an object", "[1, 2]", "a.json: /: expected a save object"},
      {"another format", R"({"format": "x", "version": 1, "prefs": {}, "tables": {}})", "/format"},
      {"unknown version", R"({"format": "tidepool-save", "version": 7, "prefs": {}, "tables": {}})",
       "/version: version 7 is not one this game reads"},
      {"no prefs", R"({"format": "tidepool-save", "version": 1, "tables": {}})",
       "/prefs: expected an object"},
      {"unknown top key", R"({"format": "tidepool-save", "version": 1, "prefs": {}, "tables": {}, "x": 1})",
       "/x: unknown key"},
      {"no type", R"({"Level_": {"value": 1}})", "/prefs/Level_: expected {\"type\""},
      {"unknown type", R"({"Level_": {"type": "bool", "value": 1}})", "/prefs/Level_/type"},
      {"text for an int", R"({"Level_": {"type": "int", "value": "3"}})",
       "/prefs/Level_/value: expected a whole number"},
      {"fraction for an int", R"({"Level_": {"type": "int", "value": 3.5}})", "/prefs/Level_/value"},
      {"int past 64 bits", R"({"Level_": {"type": "int", "value": 18446744073709551615}})",
       "at most 64 bits"},
      {"nan float", R"({"T": {"type": "float", "value": "nan"}})", "/prefs/T/value"},
      {"float out of range", R"({"T": {"type": "float", "value": 1e300}})", "within the range of a float"},
      {"number for a string", R"({"S": {"type": "string", "value": 5}})", "/prefs/S/value: expected a text"},
      {"broken int array", R"({"Collection": {"type": "string", "form": "int-array", "value": "AQIAAA"}})",
       "/prefs/Collection/value: expected an int array"},
      {"array without marker",
       R"({"Collection": {"type": "string", "form": "int-array", "value": "AgIAAAA="}})",
       "expected an int array"},
      {"bad date",
       R"({"QuitTime_": {"type": "string", "form": "date-time", "value": "2026-02-30 10:00:00"}})",
       "/prefs/QuitTime_/value: expected a date-time"},
      {"unknown form", R"({"S": {"type": "string", "form": "list", "value": ""}})", "/prefs/S/form"},
      {"bad bytes", R"({"S": {"type": "string", "bytes": "!!"}})", "/prefs/S/bytes: expected Base64"},
      {"value and bytes", R"({"S": {"type": "string", "bytes": "", "value": ""}})",
       "/prefs/S: expected a \"value\""},
      {"empty key", R"({"": {"type": "int", "value": 1}})", "a key must not be empty"},
  };
  for (const Case& c : cases) {
    // A document that starts with "[" or contains the word "format" is used whole; any other is
    // taken as a prefs object and wrapped. {"Level_": {"value": 1}} is wrapped, [1, 2] is not. A
    // new prefs case must therefore not contain "format" anywhere, even in a key or value.
    const std::string text = c.doc[0] == '{' && std::string(c.doc).find("format") == std::string::npos
                                 ? head + c.doc + "}"
                                 : c.doc;
    std::string error;
    EXPECT_FALSE(readSave(nlohmann::json::parse(text), "a.json", &error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    // rfind with position 0 tests for a prefix: the message has to begin with the file's name.
    EXPECT_EQ(error.rfind("a.json: ", 0), 0u) << c.name << ": " << error;
  }
  // Here the document is the value of "tables", beside empty prefs, so only the table can be at
  // fault.
  const Case tables[] = {
      {"unknown table", R"({"local_other": []})",
       "/tables/local_other: unknown table; a save has local_notification_channels"},
      {"rows not a list", R"({"local_notifications": {}})", "expected a list of rows"},
      {"short row", R"({"local_notification_channels": [["a", "b"]]})",
       "/tables/local_notification_channels/0: expected a row of 3"},
      {"text for an id", R"({"local_notifications": [["1", "t", "x", "i", "2026-12-27 09:00:00", "c"]]})",
       "/tables/local_notifications/0/0: expected a whole number for column id"},
      {"a key twice", R"({"local_notification_channels": [["a", "b", "c"], ["a", "d", "e"]]})",
       "/tables/local_notification_channels"},
  };
  for (const Case& c : tables) {
    std::string error;
    const std::string text =
        std::string(R"({"format": "tidepool-save", "version": 1, "prefs": {}, "tables": )") + c.doc + "}";
    EXPECT_FALSE(readSave(nlohmann::json::parse(text), "a.json", &error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

test::RunResult tool(const std::string& args) {
  return test::runBinary(TP_BINARY, args);
}

// One folder gives a save and the other receives it. Every refused import is compared with a dump
// of the receiving folder taken before the first attempt, so the accepted import has to come last.
TEST(SaveTransfer, TheToolsCarryASaveAndRefuseDamagedFilesChangingNothing) {
  test::TempDir tmp("tp-save");
  const fs::path from = tmp.path() / "from", to = tmp.path() / "to";
  const std::string fromDir = " --data-dir " + from.string(), toDir = " --data-dir " + to.string();
  ASSERT_EQ(tool("prefs set Currency_Cash int 1234" + fromDir).code, 0);
  ASSERT_EQ(tool("prefs set Collection string AQIAAAAOAAAA" + fromDir).code, 0);
  ASSERT_EQ(tool("prefs set Currency_Cash int 99" + toDir).code, 0);  // the game the import replaces

  const fs::path a = tmp.path() / "a.json", b = tmp.path() / "b.json";
  ASSERT_EQ(tool("save export " + a.string() + fromDir).code, 0);
  const auto before = tool("prefs dump" + toDir);
  // damaged files: each refused with exit 2, saying what is wrong, and the folder as it was
  const std::string good = readAll(a);
  // The bytes are a std::string because the truncated case is cut from the real export at run
  // time.
  struct Bad {
    const char* name;
    std::string bytes;
    const char* says;
  };
  // This file lies outside the temporary folder, so the test removes it itself; the process id
  // keeps runs side by side from sharing it.
  const fs::path junkFile = fs::current_path() / ("tp_save_junk_" + std::to_string(::getpid()) + ".json");
  const Bad bad[] = {
      {"truncated", good.substr(0, good.size() / 2), "bad.json"},
      {"wrong type",
       R"({"format": "tidepool-save", "version": 1, "tables": {}, "prefs": {"Currency_Cash": {"type": "int", "value": "lots"}}})",
       "/prefs/Currency_Cash/value: expected a whole number"},
      {"unknown version", R"({"format": "tidepool-save", "version": 2, "tables": {}, "prefs": {}})",
       "/version"},
  };
  for (const Bad& c : bad) {
    const fs::path f = tmp.path() / "bad.json";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // tool reads them.
    std::ofstream(f, std::ios::binary | std::ios::trunc) << c.bytes;
    const auto r = tool("save import " + f.string() + toDir);
    EXPECT_EQ(r.code, 2) << c.name << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.name << ": " << r.out;
    EXPECT_EQ(tool("prefs dump" + toDir).out, before.out) << c.name;
  }
  {
    // The inner block closes the stream before the import starts. The file is 50 times 1,048,576
    // bytes of "x", about 52 MB that is not JSON.
    std::ofstream junk(junkFile, std::ios::binary | std::ios::trunc);
    const std::string mb(1 << 20, 'x');
    for (int i = 0; i < 50; ++i) junk << mb;
  }
  const auto r = tool("save import " + junkFile.string() + toDir);
  fs::remove(junkFile);
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find(junkFile.string()), std::string::npos) << r.out;
  EXPECT_EQ(tool("prefs dump" + toDir).out, before.out);
  for (const auto& e : fs::directory_iterator(to))
    EXPECT_EQ(e.path().filename().string().find("before-import"), std::string::npos)
        << "no backup for a refusal";

  // refused while a game runs on the folder
  {
    std::string error;
    // The test process itself holds the lock, in place of a running game. The file offered is the
    // good export, so nothing but the lock can cause the refusal, and the descriptor is closed
    // again because the import further down needs the folder free.
    const int fd = lockDataDir(to, &error);
    ASSERT_GE(fd, 0) << error;
    const auto locked = tool("save import " + a.string() + toDir);
    ::close(fd);
    EXPECT_EQ(locked.code, 2) << locked.out;
    EXPECT_EQ(tool("prefs dump" + toDir).out, before.out);
  }

  // accepted: the old store kept beside it, the new one exported the same byte for byte
  const auto ok = tool("save import " + a.string() + toDir);
  ASSERT_EQ(ok.code, 0) << ok.out;
  int backups = 0;
  fs::path backup;
  for (const auto& e : fs::directory_iterator(to)) {
    const std::string name = e.path().filename().string();
    // SQLite's companion files share the backup's prefix, so they are skipped and only the
    // database file is counted.
    if (name.rfind("prefs.sqlite3.before-import-", 0) != 0 || name.ends_with("-wal") ||
        name.ends_with("-shm"))
      continue;
    ++backups;
    backup = e.path();
  }
  EXPECT_EQ(backups, 1);
  // the copy is the replaced game, whole: opened as a data folder of its own it still holds 99
  const fs::path old = tmp.path() / "old";
  fs::create_directories(old);
  // The copy takes the store's usual name so that the tool opens it as a data folder. Its log goes
  // along when there is one, because commits not yet moved into the database file exist only
  // there.
  fs::copy_file(backup, old / "prefs.sqlite3");
  if (fs::exists(backup.string() + "-wal"))
    fs::copy_file(backup.string() + "-wal", old / "prefs.sqlite3-wal");
  EXPECT_NE(tool("prefs dump --data-dir " + old.string()).out.find("\"value\": 99"), std::string::npos);
  ASSERT_EQ(tool("save export " + b.string() + toDir).code, 0);
  // The receiving folder held 99 before, so equal exports show that the import replaced its
  // content with the carried save.
  EXPECT_EQ(readAll(a), readAll(b));
}

}  // namespace
}  // namespace tp
