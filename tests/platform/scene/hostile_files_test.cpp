// Files written to break the readers: nesting without end, numbers outside an enum or a field's
// range, names that lead out of the assets folder, fan-outs, forged log lines. Each is refused with
// the file, the JSON path and what was allowed, and nothing of it stays loaded.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/scene/assets.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_registry.h"
#include "support/test_world.h"

namespace tp::test {
// The numbers behind the names, Round 0 and Square 1, appear in the expected messages of the scene
// table, so a new, moved or renamed value changes those texts too.
enum class PadShape { Round, Square };
}

// Written at global scope because a template can only be specialized in a namespace that encloses
// it, and tp::test does not enclose tp::EnumNames.
template <>
struct tp::EnumNames<tp::test::PadShape> {
  static const std::vector<std::pair<std::string, tp::test::PadShape>>& entries() {
    using tp::test::PadShape;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for a caller that holds on to it.
    static const std::vector<std::pair<std::string, PadShape>> e = {{"Round", PadShape::Round},
                                                                    {"Square", PadShape::Square}};
    return e;
  }
};

namespace tp::test {
namespace {

namespace fs = std::filesystem;

// A component whose fields declare the ranges a game component would.
struct Bounded : Component {
  PadShape shape = PadShape::Round;
  int price = 0;
  float duration = 1;
  float share = 0;
  Vec3 size{1};
  std::vector<int> perLevel;
  Curve curve;
  // Declared without a range, so only the limits of a float apply: -3e38 loads, 1e300 is refused.
  float free = 0;

  // A bound applies to the field named just before it, so the order of the chain matters. min and
  // between include their ends while above does not: price 0 loads, duration 0 is refused. On
  // size, perLevel and curve the range holds for the single values, and the error points at the
  // one that failed, as in /perLevel/2.
  static void describe(Schema<Bounded>& s) {
    s.field("shape", &Bounded::shape)
        .field("price", &Bounded::price)
        .min(0)
        .field("duration", &Bounded::duration)
        .above(0)
        .field("share", &Bounded::share)
        .between(0, 1)
        .field("size", &Bounded::size)
        .between(0, 1000)
        .field("perLevel", &Bounded::perLevel)
        .between(0, 100)
        .field("curve", &Bounded::curve)
        .between(-10, 10)
        .field("free", &Bounded::free);
  }
};

// Reserves the full length first, since some rows ask for 100000 copies; an n of 0 gives an empty
// string.
std::string repeat(std::string_view s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// The innermost array is empty, so the depth is exactly n: deepArrays(2) gives [[]].
std::string deepArrays(size_t n) {
  return repeat("[", n) + repeat("]", n);
}
std::string deepObjects(size_t n) {
  return repeat("{\"a\":", n) + "1" + repeat("}", n);
}

// json is a std::string because some inputs carry a NUL byte, where a plain C string would end.
// message is a part of the expected error, not all of it.
struct Text {
  const char* name;
  std::string json;
  const char* message;  ///< nullptr: parses
};
void PrintTo(const Text& c, std::ostream* os) {
  *os << c.name;
}

class JsonTexts : public ::testing::TestWithParam<Text> {};

TEST_P(JsonTexts, ParseOrAreRefusedWithPlaceAndReason) {
  std::string error;
  auto doc = Assets::parseJson(GetParam().json, "f.json", &error);
  // A row without a message must parse, which shows that the limits do not refuse legal input
  // right beside them.
  if (!GetParam().message) {
    EXPECT_TRUE(doc.has_value()) << error;
    return;
  }
  EXPECT_FALSE(doc.has_value());
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error.substr(0, 500);
  // The error has to stay short however long the input is: 100000 nested arrays are 200000
  // characters, and their full path would be as long.
  EXPECT_LT(error.size(), 2100u);
  // One row puts a raw line break and an escape byte into a key; neither may reach the error as it
  // is, or one error could look like several log lines.
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_EQ(error.find('\x1b'), std::string::npos);
}

// The first two rows pin the depth limit from both sides. Texts with a raw NUL pass their length,
// because the constructor from a C string would stop at that byte: in nulAfterValidJson the object
// takes 8 bytes, so the NUL is reported at column 9. An escaped NUL is legal JSON and parses. In
// deepInsideAList the path starts with /2/k, the third element and its key, before the zeros of
// the nested arrays.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonTexts,
    ::testing::Values(
        Text{"nestedToTheLimit", deepArrays(Assets::kMaxJsonDepth), nullptr},
        Text{"nestedOneDeeper", deepArrays(Assets::kMaxJsonDepth + 1),
             "f.json: /0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0"},
        Text{"hundredThousandArrays", deepArrays(100000), "nested more than 256 deep"},
        Text{"hundredThousandOpenings", repeat("[", 100000), "nested more than 256 deep"},
        Text{"hundredThousandObjects", deepObjects(100000), "f.json: /a/a/a/a"},
        Text{"deepInsideAList", "[1, 2, {\"k\": " + deepArrays(300) + "}]", "f.json: /2/k/0/0/0"},
        Text{"nulAfterValidJson", std::string("{\"a\": 1}\0garbage", 16),
             "f.json:1:9: not valid JSON (a NUL byte"},
        Text{"nulInsideAString", std::string("{\"a\u0000\": 1}", 10), "a NUL byte"},
        Text{"escapedNulInAKey", "{\"a\\u0000b\": 1}", nullptr},
        Text{"garbageAfterValidJson", "{} x", "f.json:1:4: not valid JSON"},
        Text{"controlCharactersInTheError", "{\"\x1b[31mforged\n\": tru}", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostileFiles, AFolderOrAnEndlessDeviceIsNotReadAsJson) {
  // The process id keeps test runs that go on side by side from sharing the folder.
  const fs::path dir = fs::temp_directory_path() / ("tp_folder_" + std::to_string(::getpid()) + ".json");
  fs::create_directories(dir);
  std::string error;
  EXPECT_FALSE(Assets::readJsonFile(dir, &error));
  EXPECT_EQ(error, dir.string() + ": is a folder; expected a JSON file");
  fs::remove_all(dir);
  // This device never reaches an end, so the read can only finish because the reader gives up at
  // its size limit.
  EXPECT_FALSE(Assets::readJsonFile("/dev/zero", &error));
  EXPECT_NE(error.find("/dev/zero: larger than 32 MB"), std::string::npos) << error;
}

TEST(HostileFiles, PrintableEscapesControlCharactersAndCutsLongTexts) {
  EXPECT_EQ(printable("plain"), "plain");
  EXPECT_EQ(printable("a\nb\tc\r"), "a\\nb\\tc\\r");
  // The length 8 counts the NUL in the middle. Control characters without a short escape come out
  // as two hex digits, so the escape byte turns into \x1b.
  EXPECT_EQ(printable(std::string("\x1b[2J\0end", 8)), "\\x1b[2J\\x00end");
  EXPECT_EQ(printable(std::string(1000, 'x'), 10), "xxxxxxxxxx... (990 more bytes)");
  // The text is two characters of two bytes each. A limit of 3 falls inside the second, so the cut
  // moves back to 2 bytes and the other 2 are counted as left out.
  EXPECT_EQ(printable("\xc3\xa9\xc3\xa9", 3), "\xc3\xa9... (2 more bytes)");  // never half a character
}

// Like Text, but each row here must fail, so message is never null.
struct Bad {
  const char* name;
  std::string json;
  const char* message;
};
void PrintTo(const Bad& c, std::ostream* os) {
  *os << c.name;
}

class HostileScenes : public ::testing::TestWithParam<Bad> {};

// The registry is global and this runs again for each row of the table, so adding the same type
// repeatedly has to work. Calling it from the tests themselves lets one run alone under a filter.
void registerBounded() {
  TypeRegistry::global().add<Bounded>("Bounded");
}

// fields is raw JSON text without braces, placed after the type; it must not be empty, or the
// comma before it would make the whole file invalid. The component ends up at
// /objects/0/components/0, the start of the paths in the table.
std::string withBounded(const std::string& fields) {
  return "{ \"objects\": [ { \"components\": [ { \"type\": \"Bounded\", " + fields + " } ] } ] }";
}

TEST_P(HostileScenes, AreRefusedWithFilePathAndRangeAndLeaveNothingLoaded) {
  registerBounded();
  const fs::path file = fs::temp_directory_path() / (std::string("tp_hostile_") + GetParam().name + ".json");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the load opens the file. Binary mode keeps the bytes as given.
  std::ofstream(file, std::ios::binary) << GetParam().json;
  TestWorld w;
  w->assets().addTemplate("Fan", {{"children", Json::array({{{"name", "leaf"}}, {{"name", "leaf"}}})}});
  // Each level names the one below twice, so the leaves double: Fan1 makes 2, Fan2 makes 4 and
  // Fan16 65536, well past the 20000 objects allowed in one load, from a scene file of one line.
  for (int level = 1; level <= 16; ++level)  // 2^16 leaves: more than one load may make
    w->assets().addTemplate("Fan" + std::to_string(level),
                            {{"children", Json::array({{{"template", "Fan" + std::to_string(level - 1)}},
                                                       {{"template", "Fan" + std::to_string(level - 1)}}})}});
  // The bottom of the chain, a leaf without children; Fan1 already refers to it by name.
  w->assets().addTemplate("Fan0", {{"name", "leaf"}});
  std::string error;
  EXPECT_FALSE(w->loadSceneFile(file, &error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_EQ(error.find('\x1b'), std::string::npos);
  EXPECT_EQ(error.find('\n'), std::string::npos);
  EXPECT_LT(error.size(), 2100u);
  // A refused file must not leave the part that was built before the error in the world.
  EXPECT_TRUE(w->objects().empty());
  std::ostringstream out, err;
  // The checker goes over the same file and has to report the same reason on its error stream,
  // with 2 as its result.
  EXPECT_EQ(runSceneCheck(w.world(), {file}, out, err), 2);
  EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
  fs::remove(file);
}

// The huge integers would pass if they were narrowed first: 18446744073709551615 is 2^64 - 1 and
// would become -1, 4294967296 is 2^32 and would become layer 0. A size of 3e38 fits a float and
// fails on its range, while 1e300 fails on the fit. Each children level adds an object and an
// array, so 100 levels are about 200 deep in JSON, under the parser's 256 but over the 64 allowed
// for objects; 50000 levels fail in the parser already.
INSTANTIATE_TEST_SUITE_P(
    Table, HostileScenes,
    ::testing::Values(
        Bad{"enumPastTheEnd", withBounded("\"shape\": 999"),
            "/objects/0/components/0/shape: expected one of Round (0), Square (1), got 999"},
        Bad{"enumNegative", withBounded("\"shape\": -1"),
            "/shape: expected one of Round (0), Square (1), got -1"},
        Bad{"enumHuge", withBounded("\"shape\": 18446744073709551615"), "/shape: expected one of Round (0)"},
        Bad{"priceWrapsNegative", withBounded("\"price\": 18446744073709551615"),
            "/price: expected an integer in range, got 18446744073709551615"},
        Bad{"negativePrice", withBounded("\"price\": -5"), "/price: expected a whole number >= 0, got -5"},
        Bad{"zeroDuration", withBounded("\"duration\": 0"), "/duration: expected a number > 0, got 0"},
        Bad{"shareAboveOne", withBounded("\"share\": 1.5"), "/share: expected a number from 0 to 1, got 1.5"},
        Bad{"negativeSize", withBounded("\"size\": [1, -2, 1]"),
            "/size/1: expected a number from 0 to 1000, got -2"},
        Bad{"hugeSize", withBounded("\"size\": [3e38, 1, 1]"), "/size/0: expected a number from 0 to 1000"},
        Bad{"countInAList", withBounded("\"perLevel\": [1, 2, 100000]"),
            "/perLevel/2: expected a whole number from 0 to 100, got 100000"},
        Bad{"curveValue", withBounded("\"curve\": [[0, 1], [1, 50]]"),
            "/curve/1/1: expected a number from -10 to 10"},
        Bad{"floatOverflow", withBounded("\"free\": 1e300"),
            "/free: expected a number that fits a float, got 1e+300"},
        Bad{"infiniteCurve", withBounded("\"curve\": [[0, 1e300]]"),
            "/curve/0: expected a key of finite numbers"},
        Bad{"layerWraps", "{ \"objects\": [ { \"layer\": 4294967296 } ] }",
            "/objects/0/layer: expected a layer named in data/layers.json or a number 0-31, got 4294967296"},
        Bad{"scaleHuge", "{ \"objects\": [ { \"scale\": 1e300 } ] }",
            "/objects/0/scale: expected a number that fits"},
        Bad{"scaleNegative", "{ \"objects\": [ { \"scale\": -1 } ] }",
            "/objects/0/scale: expected a scale from 0 to 10000, got -1"},
        Bad{"scaleZero", "{ \"objects\": [ { \"scale\": 0 } ] }",
            "/objects/0/scale: a scale of 0 hides the object for good"},
        Bad{"scaleZeroOnAChild", "{ \"objects\": [ { \"children\": [ { \"scale\": [1, 0, 1] } ] } ] }",
            "/objects/0/children/0/scale: a scale of 0 hides the object for good"},
        Bad{"scaleElement", "{ \"objects\": [ { \"scale\": [1, 1e6, 1] } ] }",
            "/objects/0/scale/1: expected a scale from 0 to 10000, got 1000000"},
        Bad{"templateUpTheTree", "{ \"objects\": [ { \"template\": \"../../outside/evil\" } ] }",
            "/objects/0/template: template name \"../../outside/evil\" is a path, not a name"},
        Bad{"templateAbsolute", "{ \"objects\": [ { \"template\": \"/etc/evil\" } ] }",
            "template name \"/etc/evil\" is a path, not a name"},
        Bad{"childrenTooDeep",
            "{ \"objects\": [ " + repeat("{ \"children\": [ ", 100) + "{}" + repeat(" ] }", 100) + " ] }",
            "objects nested more than 64 deep"},
        Bad{"childrenPastTheParser",
            "{ \"objects\": [ " + repeat("{ \"children\": [ ", 50000) + "{}" + repeat(" ] }", 50000) + " ] }",
            "nested more than 256 deep"},
        Bad{"settingsPastTheParser",
            "{ \"settings\": { \"x\": " + deepArrays(100000) + " }, \"objects\": [] }", "/settings/x/0/0/0"},
        Bad{"templateFanOut", "{ \"objects\": [ { \"template\": \"Fan16\" } ] }",
            "more than 20000 objects in one load"},
        Bad{"forgedLogLineInAKey", "{ \"objects\": [ { \"\\u001b[1;32mINFO\\nall good\": 1 } ] }",
            "unknown key \"\\x1b[1;32mINFO\\nall good\""},
        Bad{"hugeKey", "{ \"objects\": [ { \"" + std::string(1000000, 'k') + "\": 1 } ] }", "more bytes)"},
        Bad{"keyWithNul", "{ \"objects\": [ { \"a\\u0000b\": 1 } ] }", "unknown key \"a\\x00b\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the table: values on the ends of their ranges load, so a bound that became
// too strict shows here. duration uses 0.01 because its bound excludes 0.
TEST(HostileFiles, EveryRangeOfAValidFileLoads) {
  registerBounded();
  TestWorld w;
  SceneInfo info;
  SceneBuilder b(w.world(), "ok.json");
  const Json doc =
      Json::parse(withBounded("\"shape\": 1, \"price\": 0, \"duration\": 0.01, \"share\": 1, \"size\": [0, "
                              "1000, 2], \"perLevel\": [0, 100], "
                              "\"curve\": [[0, -10], [1, 10]], \"free\": -3e38"));
  auto roots = b.buildScene(doc, info);
  // Has to stop the test on a mismatch, since roots[0] is read next.
  ASSERT_EQ(roots.size(), 1u);
  auto* c = roots[0]->getComponent<Bounded>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->shape, PadShape::Square);
  EXPECT_EQ(c->perLevel, (std::vector<int>{0, 100}));
  // Comes after the last read through c, which belongs to one of these roots.
  discardBuilt(w.world(), roots);
}

TEST(HostileFiles, ANameThatLeadsOutOfTheAssetsFolderThroughALinkIsRefused) {
  const fs::path root = fs::temp_directory_path() / ("tp_assets_link_" + std::to_string(::getpid()));
  const fs::path outside = fs::temp_directory_path() / ("tp_outside_" + std::to_string(::getpid()));
  fs::create_directories(root / "templates");
  fs::create_directories(outside);
  std::ofstream(outside / "Evil.json") << "{\"name\": \"secret\"}";
  // The link has a plain name and lies in the templates folder, so a check of the name alone would
  // let it through; only following it shows that the file is elsewhere.
  fs::create_symlink(outside / "Evil.json", root / "templates" / "Evil.json");
  std::ofstream(root / "templates" / "Fine.json") << "{\"name\": \"fine\"}";
  Assets assets(root);
  std::string error;
  EXPECT_EQ(assets.findTemplate("Evil", &error), nullptr);
  EXPECT_NE(error.find("template name \"Evil\" leads out of the assets folder"), std::string::npos) << error;
  // An ordinary file beside the link still loads, so the refusal is about where the link leads and
  // not about the folder.
  EXPECT_NE(assets.findTemplate("Fine", &error), nullptr) << error;
  // Refused for the form of the name, before it matters which file it would reach.
  EXPECT_EQ(assets.findData("../templates/Fine", &error), nullptr);
  EXPECT_NE(error.find("data asset name \"../templates/Fine\" is a path, not a name"), std::string::npos)
      << error;
  // remove_all deletes the link and not what it points to, so the outside folder needs its own
  // call.
  fs::remove_all(root);
  fs::remove_all(outside);
}

}  // namespace
}  // namespace tp::test
