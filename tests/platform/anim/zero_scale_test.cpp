// An object may be authored at scale 0 only when a clip of its own ClipPlayer sets its scale (a
// pop-up grown in from nothing); anywhere else a 0 would hide the object for good, and the load
// and `scene check` refuse it with the file, the path and the allowed range. The same answer with
// the animation running and in the checker's world, which runs no systems.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "anim_test_support.h"
#include "platform/scene/scene_loader.h"

namespace tp::test {
namespace {

namespace fs = std::filesystem;

struct ZeroScaleCase {
  const char* name;
  const char* object;  // one object of a scene, as authored
  bool loads;
};

void PrintTo(const ZeroScaleCase& c, std::ostream* os) {
  *os << c.name;
}

const ZeroScaleCase kCases[] = {
    {"GrownByItsClip",
     R"({"scale": 0, "components": [{"type": "ClipPlayer", "clips": ["Grow"], "playOnStart": false}]})",
     true},
    {"OneAxisGrownByTheDefaultClip",
     R"({"scale": [1, 0, 1], "components": [{"type": "ClipPlayer", "defaultClip": "Grow"}]})", true},
    {"SizedAfterAll", R"({"scale": [2, 2, 2]})", true},
    {"NothingGrowsIt", R"({"scale": 0})", false},
    {"OneAxisFlat", R"({"scale": [1, 0, 1], "components": [{"type": "AnimProbe"}]})", false},
    {"ClipWithoutScale", R"({"scale": 0, "components": [{"type": "ClipPlayer", "clips": ["Ramp"]}]})", false},
    {"ClipGrowsAChildOnly",
     R"({"scale": 0, "components": [{"type": "ClipPlayer", "clips": ["GrowBody"]}],
         "children": [{"name": "Body"}]})",
     false},
    {"UnknownClip", R"({"scale": 0, "components": [{"type": "ClipPlayer", "clips": ["NoSuchClip"]}]})",
     false},
};

constexpr const char* kRefusal = "/objects/0/scale: a scale of 0 hides the object for good";

fs::path writeScene(const ZeroScaleCase& c) {
  const fs::path file = fs::temp_directory_path() /
                        ("tp_zero_scale_" + std::string(c.name) + "_" + std::to_string(::getpid())) /
                        "scenes" / "01_zero.json";
  fs::create_directories(file.parent_path());
  std::ofstream(file) << R"({"name": "Zero", "objects": [)" << c.object << "]}";
  return file;
}

class ZeroScale : public AnimWorld, public ::testing::WithParamInterface<ZeroScaleCase> {};

TEST_P(ZeroScale, OnlyAnObjectItsOwnClipGrowsMayStartAtZero) {
  const ZeroScaleCase& c = GetParam();
  const fs::path file = writeScene(c);
  std::string error;
  EXPECT_EQ(w.loadSceneFile(file, &error), c.loads) << error;
  if (c.loads) {
    EXPECT_TRUE(error.empty()) << error;
  } else {
    EXPECT_NE(error.find(file.string() + ": " + kRefusal), std::string::npos) << error;
    EXPECT_NE(error.find("up to 10000"), std::string::npos) << error;
    EXPECT_TRUE(w.objects().empty()) << "nothing of a refused scene stays";
  }
  fs::remove_all(file.parent_path().parent_path());
}

INSTANTIATE_TEST_SUITE_P(Table, ZeroScale, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The checker's world has no animation system: the clips are read from the assets' clips file.
TEST(ZeroScaleCheck, TheCheckerWithoutSystemsGivesTheSameAnswers) {
  registerAnimTypes(TypeRegistry::global());
  TypeRegistry::global().add<AnimProbe>("AnimProbe");
  World w(WorldConfig{.assetsDir = TP_FIXTURES_DIR "/anim"});
  ASSERT_EQ(w.system<AnimSystem>(), nullptr);
  for (const ZeroScaleCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = writeScene(c);
    std::ostringstream out, err;
    EXPECT_EQ(runSceneCheck(w, {file}, out, err), c.loads ? 0 : 2) << err.str();
    if (!c.loads) {
      EXPECT_NE(err.str().find(kRefusal), std::string::npos) << err.str();
    }
    fs::remove_all(file.parent_path().parent_path());
  }
}

// The clip that allowed the 0 is what gives the object its size once it plays.
TEST_F(AnimWorld, AnObjectAuthoredAtZeroIsGrownByItsClip) {
  const fs::path file = writeScene(kCases[0]);
  std::string error;
  ASSERT_TRUE(w.loadSceneFile(file, &error)) << error;
  SceneObject* o = w.objects().front().get();
  w.frame(0.1f);
  EXPECT_EQ(o->localScale(), Vec3(0));
  o->getComponent<ClipPlayer>()->play("Grow");
  w.frame(0.6f);
  EXPECT_EQ(o->localScale(), Vec3(1));
  fs::remove_all(file.parent_path().parent_path());
}

}  // namespace
}  // namespace tp::test
