// The nav mesh cache of a NavSystem: a scene that has not changed loads its mesh from the cache
// folder, a changed one builds and writes a new file, a damaged file is built again (and never
// read into Detour), and two scenes never read each other's files. Every world here caches into a
// fresh temporary folder.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/nav/nav_module.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_path.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace tp::test {
namespace {

namespace fs = std::filesystem;

class CacheFolder : public TempDir {
 public:
  CacheFolder() : TempDir("tp-navcache") {}
  /// The files in the folder, by name.
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

/// A 20 m floor with a wall across it at `wallX`, loaded as scene `file` with its cache in `dir`.
struct CachedScene {
  CachedScene(const fs::path& dir, const std::string& file, float wallX) {
    registerNavTypes(TypeRegistry::global());
    NavSystemConfig config;
    config.cacheDir = dir.string();
    nav = &installNav(world, config);
    world.createObject("Floor")->addComponent<NavSurface>()->size = Vec3(20, 0, 20);
    SceneObject* wall = world.createObject("Wall");
    wall->setPosition({wallX, 1, -2});
    wall->addComponent<NavObstacle>()->size = Vec3(1, 2, 14);
    SceneInfo info;
    info.number = 1;
    info.file = file;
    nav->afterSceneLoad(info);
  }
  /// The corners of the way round the wall.
  std::vector<Vec3> path() const {
    NavPath p;
    EXPECT_EQ(nav->calculatePath({-8, 0, 0}, {8, 0, 0}, p), NavPathStatus::Complete);
    return p.corners;
  }

  World world{WorldConfig{.assetsDir = TP_ASSETS_DIR}};
  NavSystem* nav = nullptr;
};

constexpr const char* kScene = "assets/scenes/01_bay.json";

TEST(NavCache, AnUnchangedSceneLoadsWhatTheFirstRunBuilt) {
  CacheFolder dir;
  std::vector<Vec3> built;
  {
    LogCapture log;
    CachedScene first(dir.path(), kScene, 0);
    EXPECT_EQ(log.lines("nav mesh built"), 1);
    built = first.path();
  }
  ASSERT_EQ(dir.files().size(), 1u);
  EXPECT_EQ(dir.files()[0].rfind("navmesh_01_bay_", 0), 0u) << dir.files()[0];
  LogCapture log;
  CachedScene second(dir.path(), kScene, 0);
  EXPECT_EQ(log.lines("nav mesh loaded"), 1);
  EXPECT_EQ(log.lines("nav mesh built"), 0);
  EXPECT_EQ(second.path(), built);
}

TEST(NavCache, AChangedSceneBuildsItsOwnMesh) {
  CacheFolder dir;
  std::vector<Vec3> before;
  {
    CachedScene first(dir.path(), kScene, 0);
    before = first.path();
  }
  LogCapture log;
  CachedScene moved(dir.path(), kScene, 3);  // the wall stands elsewhere now
  EXPECT_EQ(log.lines("nav mesh built"), 1);
  EXPECT_EQ(log.lines("nav mesh loaded"), 0);
  EXPECT_NE(moved.path(), before);
  EXPECT_EQ(dir.files().size(), 2u) << "one file per state of the scene";
}

TEST(NavCache, TwoScenesWithTheSameGroundNeverShareAFile) {
  CacheFolder dir;
  { CachedScene a(dir.path(), "assets/scenes/01_bay.json", 0); }
  LogCapture log;
  CachedScene b(dir.path(), "assets/scenes/01_bay_2.json", 0);
  EXPECT_EQ(log.lines("nav mesh built"), 1);
  const auto files = dir.files();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].rfind("navmesh_01_bay_2_", 0), 0u);
  EXPECT_EQ(files[1].rfind("navmesh_01_bay_", 0), 0u);
}

struct Damage {
  const char* name;
  std::function<void(std::string&)> apply;  ///< edits the file's bytes
};
inline void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}
class NavCacheDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(NavCacheDamage, IsBuiltAgainAndWrittenWhole) {
  CacheFolder dir;
  std::vector<Vec3> built;
  {
    CachedScene first(dir.path(), kScene, 0);
    built = first.path();
  }
  ASSERT_EQ(dir.files().size(), 1u);
  const fs::path file = dir.path() / dir.files()[0];
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string good = bytes;
  GetParam().apply(bytes);
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  {
    LogCapture log;
    CachedScene damaged(dir.path(), kScene, 0);
    EXPECT_EQ(log.lines("nav mesh built"), 1);
    EXPECT_EQ(log.lines("is damaged"), 1);
    EXPECT_EQ(damaged.path(), built);
  }
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good)
      << "the rebuilt mesh replaced the damaged file";
  EXPECT_EQ(dir.files().size(), 1u) << "no temporary file left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Table, NavCacheDamage,
    ::testing::Values(Damage{"Empty", [](std::string& b) { b.clear(); }},
                      Damage{"CutInHalf", [](std::string& b) { b.resize(b.size() / 2); }},
                      Damage{"LastByteMissing", [](std::string& b) { b.pop_back(); }},
                      Damage{"ByteAppended", [](std::string& b) { b.push_back('x'); }},
                      Damage{"TileByteFlipped", [](std::string& b) { b[b.size() - 40] ^= 0x5a; }},
                      Damage{"TileCountRaised",
                             [](std::string& b) {
                               // the header's tile count, after magic, version, key and Detour's params
                               b[4 + 4 + 8 + 28] ^= 0x01;
                             }},
                      Damage{"Garbage",
                             [](std::string& b) {
                               for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(i * 37 + 11);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tp::test
