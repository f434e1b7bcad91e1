// Hostile and outside files through the real binary: `scene check`, scene loads, `--input` and
// `--remote-config`. A tool or a scene load refuses a bad file with exit 2 and one clear message;
// a bad remote config is ignored with a warning and the game runs on its defaults. Never a crash.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace {

namespace fs = std::filesystem;

using Result = tp::test::RunResult;

// These fixture assets hold the small scene that the remote config cases expect to see loaded as
// "Tiny". Tests that need different scenes work on a copy, so the fixtures stay as they are.
const std::string kAssets = std::string(TP_FIXTURES_DIR) + "/app";

Result run(const std::string& args) {
  return tp::test::runBinary(TP_BINARY, args, true);
}

// Single quotes keep a path with spaces or shell characters together as one argument. The path
// itself must hold no single quote, since that would end the quoting early.
std::string quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

// The process id keeps test processes running side by side out of each other's folders, but within
// one process each caller needs its own name. Leftovers under the same name are cleared first, so
// the folder starts empty. The caller removes it when done.
fs::path scratch(const std::string& name) {
  const fs::path d = fs::temp_directory_path() / ("tp_hostile_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

std::string repeat(std::string_view s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Binary mode and the string's own length put the bytes on disk unchanged, including the NUL bytes
// that some cases carry in the middle.
void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// What the process printed holds no forged line: no escape character, and no line that does not
// come from the game's own logger or tools.
void expectNoForgedOutput(const std::string& out) {
  // The hostile files spell the escape character as a six-character JSON escape, so a raw one in
  // the output means a decoded key was echoed without being escaped again.
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out.substr(0, 2000);
  // Quoting the hostile text inside a message is fine. What must not happen is FORGED right after
  // a newline or carriage return, where it would look like a line of its own.
  for (const char* forged : {"\nFORGED", "\rFORGED"})
    EXPECT_EQ(out.find(forged), std::string::npos) << out.substr(0, 2000);
  // A message may quote a piece of a bad value but not all of it: the ten-million-character value
  // of remoteConfigHugeValue would go far past this limit.
  EXPECT_LT(out.size(), 20000u);
}

// The numeric values matter too: runCorpus puts them in its folder names and uses them to pick
// where each reader starts in the corpus, so they must stay distinct.
enum class Reader { SceneCheck, Input, RemoteConfig };

/// Runs one file through one reader: the tool's exit code and what it said.
Result readWith(Reader reader, const fs::path& file, const fs::path& data) {
  // The scene check takes just the file and leaves `data` unused. The other two readers are
  // options of the game, so they need a headless run of one frame with assets and a data folder.
  switch (reader) {
    case Reader::SceneCheck:
      return run("scene check " + quoted(file));
    case Reader::Input:
      return run("--headless --frames 1 --assets " + kAssets + " --data-dir " + quoted(data) + " --input " +
                 quoted(file));
    case Reader::RemoteConfig:
      return run("--headless --frames 1 --assets " + kAssets + " --data-dir " + quoted(data) +
                 " --remote-config " + quoted(file));
  }
  return {};
}

// One row of the table below. `code` is the exact exit code expected, and `message` is a piece of
// text that must appear somewhere in the output, not the whole of it.
struct Hostile {
  const char* name;
  Reader reader;
  std::string bytes;  ///< empty: the file is a folder
  int code;
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Hostile. It makes a case print as its name instead of as a dump of the object.
void PrintTo(const Hostile& c, std::ostream* os) {
  *os << c.name;
}

class HostileFilesThroughTheBinary : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileFilesThroughTheBinary, AreRefusedOrIgnoredWithAClearMessage) {
  const Hostile& h = GetParam();
  const fs::path dir = scratch(h.name);
  const fs::path file = dir / "scenes" / "05_hostile.json";
  // An empty `bytes` makes a folder that carries the JSON file's name, so the reader is handed a
  // path that exists but cannot be read as a file.
  if (h.bytes.empty())
    fs::create_directories(file);
  else
    write(file, h.bytes);
  const Result r = readWith(h.reader, file, dir / "data");
  // The checks are EXPECT and not ASSERT, so a failing case still reaches the removal of its
  // folder at the end.
  EXPECT_EQ(r.code, h.code) << r.out.substr(0, 2000);
  EXPECT_NE(r.out.find(h.message), std::string::npos) << r.out.substr(0, 2000);
  expectNoForgedOutput(r.out);
  if (h.reader == Reader::RemoteConfig) {  // ignored once, and the run goes on to its end
    EXPECT_NE(r.out.find("remote config ignored"), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("scene 1 \"Tiny\" loaded"), std::string::npos) << r.out.substr(0, 2000);
  }
  fs::remove_all(dir);
}

// Rows with a NUL give the string length by hand, because the constructor would otherwise stop at
// the NUL and leave a valid file: 15 characters, the NUL and 14 more make 30. Other values sit
// just where a plain check would miss them: layer 4294967296 is 2^32, which becomes 0 when cut to
// 32 bits, and 100 x 100 x 100 cells keeps to the limit per axis but makes 1000000 against a total
// of 10000. Names must be unique and made of letters, digits or underscores, as they become test
// names.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileFilesThroughTheBinary,
    ::testing::Values(
        Hostile{"sceneDeepArrays", Reader::SceneCheck, repeat("[", 100000) + repeat("]", 100000), 2,
                "nested more than 256 deep"},
        Hostile{"sceneDeepChildren", Reader::SceneCheck,
                "{\"objects\": [" + repeat("{\"children\": [", 50000) + "{}" + repeat("]}", 50000) + "]}", 2,
                "/objects/0/children/0/children/0"},
        Hostile{
            "sceneDeepSettings", Reader::SceneCheck,
            "{\"settings\": {\"nav\": " + repeat("[", 100000) + repeat("]", 100000) + "}, \"objects\": []}",
            2, "/settings/nav/0/0"},
        Hostile{"sceneMeshByNumber", Reader::SceneCheck,
                "{\"objects\": [{\"components\": [{\"type\": \"MeshRenderer\", \"Mesh\": 999}]}]}", 2,
                "/objects/0/components/0/Mesh: expected one of Box (0)"},
        Hostile{"sceneMeshNegative", Reader::SceneCheck,
                "{\"objects\": [{\"components\": [{\"type\": \"MeshRenderer\", \"Mesh\": -1}]}]}", 2,
                ", got -1"},
        Hostile{"sceneTemplateOutside", Reader::SceneCheck,
                "{\"objects\": [{\"template\": \"../../../../../../etc/evil\"}]}", 2,
                "is a path, not a name"},
        Hostile{"sceneLayerWraps", Reader::SceneCheck, "{\"objects\": [{\"layer\": 4294967296}]}", 2,
                "/objects/0/layer: expected a layer"},
        Hostile{"sceneForgedKey", Reader::SceneCheck,
                "{\"objects\": [{\"\\u001b[2K\\rFORGED all files are sound\\n\": 1}]}", 2, "unknown key"},
        Hostile{"sceneNulTail", Reader::SceneCheck, std::string("{\"objects\": []}\0{\"objects\": 3}", 30), 2,
                "a NUL byte"},
        Hostile{"sceneFolder", Reader::SceneCheck, "", 2, "is a folder; expected a JSON file"},
        Hostile{"sceneFishPerLevel", Reader::SceneCheck,
                "{\"objects\": [{\"components\": [{\"type\": \"FishSpawner\", \"Datas\": [{\"Type\": "
                "\"ClownFish\", "
                "\"PerLevelCount\": [3, 100000]}]}]}]}",
                2,
                "/objects/0/components/0/Datas/0/PerLevelCount/1: expected a whole number from 0 to 200, got "
                "100000"},
        Hostile{
            "sceneCashPool", Reader::SceneCheck,
            "{\"objects\": [{\"components\": [{\"type\": \"CashStack\", \"CellsCount\": [100, 100, 100]}]}]}",
            2,
            "/objects/0/components/0/CellsCount: expected [x, y, z] of whole numbers, each 1 to 100, at most "
            "10000"},
        Hostile{"sceneNegativePrice", Reader::SceneCheck,
                "{\"objects\": [{\"components\": [{\"type\": \"CashArea\", \"CashAmount\": -250}]}]}", 2,
                "/CashAmount: expected a whole number >= 0, got -250"},
        Hostile{"sceneZeroTimer", Reader::SceneCheck,
                "{\"objects\": [{\"components\": [{\"type\": \"Timer\", \"TimerSpeed\": 0}]}]}", 2,
                "/TimerSpeed: expected a number > 0, got 0"},
        Hostile{"sceneHugeNavSurface", Reader::SceneCheck,
                "{\"objects\": [{\"components\": [{\"type\": \"NavSurface\", \"size\": [1e7, 0, 1e7]}]}]}", 2,
                "/size/0: expected a number from 0 to 10000, got 10000000"},
        Hostile{"sceneNegativeParticles", Reader::SceneCheck,
                "{\"objects\": [{\"components\": [{\"type\": \"ParticleSystem\", \"MaxParticles\": -1}]}]}",
                2, "/MaxParticles: expected a whole number from 0 to 10000, got -1"},
        Hostile{"sceneColliderSize", Reader::SceneCheck,
                "{\"objects\": [{\"components\": [{\"type\": \"BoxCollider\", \"size\": [-1, 3e38, 1]}]}]}",
                2, "/objects/0/components/0/size/0: expected a number from 0 to 10000, got -1"},
        Hostile{"sceneSettingsWrongType", Reader::SceneCheck,
                "{\"settings\": {\"groundHeight\": \"low\"}, \"objects\": []}", 2,
                "/settings/groundHeight: expected a number, got \"low\""},
        Hostile{"sceneSettingsNavRange", Reader::SceneCheck,
                "{\"settings\": {\"nav\": {\"cellSize\": -1}}, \"objects\": []}", 2,
                "/settings/nav/cellSize: expected a number from 0.02 to 2, got -1"},
        Hostile{"sceneSettingsGravity", Reader::SceneCheck,
                "{\"settings\": {\"gravity\": [0, 1e300, 0]}, \"objects\": []}", 2,
                "/settings/gravity/1: expected a number that fits a float"},
        Hostile{"sceneSettingsMatrix", Reader::SceneCheck,
                "{\"settings\": {\"collisionMatrix\": [[\"Default\"]]}, \"objects\": []}", 2,
                "/settings/collisionMatrix: expected [\"LayerA\", \"LayerB\"]"},
        Hostile{"inputDeep", Reader::Input, repeat("[", 100000) + repeat("]", 100000), 2,
                "nested more than 256 deep"},
        Hostile{"inputForgedKey", Reader::Input, "[{\"t\": 0, \"\\u001b[0mFORGED\\n\": 1}]", 2,
                "unknown key; an action has"},
        Hostile{"inputNulTail", Reader::Input, std::string("[]\0garbage", 10), 2, "a NUL byte"},
        Hostile{"inputFolder", Reader::Input, "", 2, "--input: File is actually a directory"},
        Hostile{"remoteConfigDeep", Reader::RemoteConfig,
                "{\"I_KOI_PRICE\": " + repeat("[", 100000) + repeat("]", 100000) + "}", 0,
                "/I_KOI_PRICE/0/0/0"},
        Hostile{"remoteConfigForgedKey", Reader::RemoteConfig, "{\"\\u001b[31mFORGED\\n\": \"x\"}", 0,
                "expected a whole number"},
        Hostile{"remoteConfigHugeValue", Reader::RemoteConfig,
                "{\"K\": \"" + std::string(10000000, 'v') + "\"}", 0,
                "expected a whole number (64-bit), got \"vvv"},
        Hostile{"remoteConfigNulTail", Reader::RemoteConfig, std::string("{}\0{\"K\": 1}", 11), 0,
                "a NUL byte"},
        Hostile{"remoteConfigFolder", Reader::RemoteConfig, "", 0, "is a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostileFiles, ADeepRemoteConfigInTheDataFolderNeverStopsTheGameStarting) {
  const fs::path data = scratch("remote_in_data");
  // No `--remote-config` is passed below: the game has to pick this file up from its data folder
  // by itself.
  write(data / "remote_config.json",
        "{\"A\": " + repeat("{\"a\": ", 100000) + "1" + repeat("}", 100000) + "}");
  for (int start = 0; start < 2; ++start) {  // and not only once
    const Result r = run("--headless --frames 2 --assets " + kAssets + " --data-dir " + quoted(data));
    EXPECT_EQ(r.code, 0) << r.out.substr(0, 2000);
    // Expecting the message on both starts also shows that the first one left the file in place
    // and the second read it again.
    EXPECT_NE(r.out.find("nested more than 256 deep"), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_LT(r.out.size(), 20000u);
  }
  fs::remove_all(data);
}

TEST(HostileFiles, AHostileFirstSceneIsRefusedWithExitTwo) {
  const fs::path assets = scratch("scene_load");
  // The test works on a copy because it deletes the scenes next, which must not touch the shared
  // fixtures.
  fs::copy(kAssets, assets, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  for (auto& e : fs::directory_iterator(assets / "scenes")) fs::remove(e.path());
  // Each repeat opens an object and an array, so 50000 repeats nest about 100000 levels deep,
  // against a limit of 256. With the other scenes gone, this is the one the game must start with.
  write(assets / "scenes" / "01_deep.json",
        "{\"objects\": [" + repeat("{\"children\": [", 50000) + "{}" + repeat("]}", 50000) + "]}");
  // The data folder lies inside the copied assets, so the single removal at the end clears both.
  const Result r =
      run("--headless --frames 1 --assets " + quoted(assets) + " --data-dir " + quoted(assets / "data_dir"));
  EXPECT_EQ(r.code, 2) << r.out.substr(0, 2000);
  EXPECT_NE(r.out.find("01_deep.json"), std::string::npos) << r.out.substr(0, 2000);
  EXPECT_NE(r.out.find("nested more than 256 deep"), std::string::npos) << r.out.substr(0, 2000);
  fs::remove_all(assets);
}

// The outside conformance corpus: y_ must parse, n_ must be refused, i_ may go either way; every
// case through every reader ends in a clean result with the documented exit code.
// Under the sanitizers every start of the binary is several times slower: there every third case
// of each reader goes through the binary (a different third for each reader), while the fuzz
// targets, seeded with the whole corpus, run every case through the same readers in-process.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kCorpusStride = 3;
#else
constexpr size_t kCorpusStride = 1;
#endif

void runCorpus(Reader reader) {
  const fs::path dir = fs::path(TP_FIXTURES_DIR) / "json-test-suite" / "test_parsing";
  const fs::path data = scratch("corpus_" + std::to_string(static_cast<int>(reader)));
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
  // Directory order is unspecified. Sorting gives every reader the same list, which the stride
  // below needs for its thirds to be disjoint and the same on each run.
  std::sort(files.begin(), files.end());
  EXPECT_GT(files.size(), 300u);
  int cases = 0, parsed = 0, refused = 0;
  // With a stride of 3, reader 0 takes files 0, 3, 6, reader 1 takes 1, 4, 7 and reader 2 takes 2,
  // 5, 8. With a stride of 1 the remainder is 0, so each reader starts at the first file and takes
  // them all.
  for (size_t i = static_cast<size_t>(reader) % kCorpusStride; i < files.size(); i += kCorpusStride) {
    const fs::path& file = files[i];
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    const Result r = readWith(reader, file, data);
    ++cases;
    // The message decides, not the exit code: valid JSON that is no valid scene or input script
    // also exits with 2, and a remote config run exits with 0 even when the file is refused. So
    // `parsed` counts files that got past the JSON parser, not files that were accepted.
    const bool notJson = r.out.find("not valid JSON") != std::string::npos ||
                         r.out.find("nested more than") != std::string::npos;
    (notJson ? refused : parsed) += 1;
    if (name[0] == 'y') {
      EXPECT_FALSE(notJson) << r.out.substr(0, 1000);
    } else if (name[0] == 'n') {
      EXPECT_TRUE(notJson) << r.out.substr(0, 1000);
    }
    if (reader == Reader::RemoteConfig) {
      EXPECT_EQ(r.code, 0) << r.out.substr(0, 1000);  // ignored or used: the game runs either way
    } else {
      // a tool or a scene load: 0 for what it accepts, 2 (never a crash or 1) for the rest
      EXPECT_TRUE(r.code == 0 || r.code == 2) << r.code << "\n" << r.out.substr(0, 1000);
      if (notJson) {
        EXPECT_EQ(r.code, 2);
      }
    }
    expectNoForgedOutput(r.out);
  }
  // Multiplying by the stride estimates the files covered, so one bound serves both builds: of 310
  // files, reader 1 at stride 3 runs 103, which counts as 309. It also catches a loop that ran too
  // few cases.
  EXPECT_GT(cases * static_cast<int>(kCorpusStride), 300);
  ::testing::Test::RecordProperty("parsed", parsed);
  ::testing::Test::RecordProperty("refused", refused);
  fs::remove_all(data);
}

// One test per reader, so a failure names the reader and each can be run alone.
TEST(JsonConformanceCorpus, SceneCheck) {
  runCorpus(Reader::SceneCheck);
}
TEST(JsonConformanceCorpus, InputScript) {
  runCorpus(Reader::Input);
}
TEST(JsonConformanceCorpus, RemoteConfig) {
  runCorpus(Reader::RemoteConfig);
}

}  // namespace
