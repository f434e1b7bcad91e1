// The pure nav mesh: paths around obstacles, partial and invalid answers, settings and the cache.

#include <filesystem>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/nav/nav_mesh.h"

namespace tp {
namespace {

// Footprint test for an axis-aligned obstacle box: is (x, z) inside it grown by `margin`?
bool insideXZ(const Vec3& p, const Vec3& center, const Vec3& size, float margin) {
  return std::abs(p.x - center.x) < size.x * 0.5f + margin &&
         std::abs(p.z - center.z) < size.z * 0.5f + margin;
}

// Does the segment a-b pass through the box's footprint? (Sampled finely; the boxes are metres wide.)
bool segmentCrosses(const Vec3& a, const Vec3& b, const Vec3& center, const Vec3& size) {
  for (int i = 0; i <= 200; ++i)
    if (insideXZ(glm::mix(a, b, i / 200.0f), center, size, -0.01f)) return true;
  return false;
}

NavInputGeometry floorWith(std::initializer_list<std::pair<Vec3, Vec3>> boxes, Vec2 floorSize = {30, 30}) {
  NavInputGeometry g;
  g.addPlane(Mat4(1), Vec3(0), floorSize);
  for (auto& [c, s] : boxes) g.addObstacleBox(Mat4(1), c, s);
  return g;
}

TEST(NavMesh, PathBendsAroundAnObstacleAndKeepsOffIt) {
  const Vec3 boxC(0, 1, 0), boxS(4, 2, 6);
  NavMesh mesh;
  std::string error;
  ASSERT_TRUE(mesh.build(floorWith({{boxC, boxS}}), NavBuildSettings{}, &error)) << error;

  NavPath path;
  ASSERT_EQ(mesh.calculatePath(Vec3(-8, 0, 0), Vec3(8, 0, 0), path), NavPathStatus::Complete);
  ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the obstacle";
  EXPECT_NEAR(path.corners.front().x, -8, 0.05f);
  EXPECT_NEAR(path.corners.back().x, 8, 0.05f);
  const float radius = NavBuildSettings{}.agentRadius;
  for (size_t i = 0; i < path.corners.size(); ++i) {
    // Corners hug the obstacle at the agent's radius (less a voxel of slack), never inside it.
    EXPECT_FALSE(insideXZ(path.corners[i], boxC, boxS, radius - 0.25f)) << "corner " << i;
    if (i > 0) {
      EXPECT_FALSE(segmentCrosses(path.corners[i - 1], path.corners[i], boxC, boxS)) << "segment " << i;
    }
  }
  // Going round a 6 m wide box costs more than the 16 m straight line, but not absurdly more.
  EXPECT_GT(path.length(), 16.5f);
  EXPECT_LT(path.length(), 20.0f);
}

TEST(NavMesh, RotatedObstacleCutsItsWholeFootprint) {
  NavInputGeometry g;
  g.addPlane(Mat4(1), Vec3(0), Vec2(30, 30));
  // A 10 m long wall turned 90 degrees lies along z: walking along x must go round its ends.
  const Mat4 turned = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(0, 1, 0));
  g.addObstacleBox(turned, Vec3(0, 1, 0), Vec3(10, 2, 0.5f));
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(g, NavBuildSettings{}));
  NavPath path;
  ASSERT_EQ(mesh.calculatePath(Vec3(-4, 0, 0), Vec3(4, 0, 0), path), NavPathStatus::Complete);
  float furthestZ = 0;
  for (const Vec3& c : path.corners) furthestZ = std::max(furthestZ, std::abs(c.z));
  EXPECT_GT(furthestZ, 5.0f) << "the path must pass an end of the wall";
}

TEST(NavMesh, UnreachableIslandGivesPartialPathToNearestReachablePoint) {
  // A 4 x 4 m pen walled off on all sides at x = 10.
  const float t = 0.5f;
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(floorWith({{{8, 1, 0}, {t, 2, 4 + t}},
                                    {{12, 1, 0}, {t, 2, 4 + t}},
                                    {{10, 1, -2}, {4 + t, 2, t}},
                                    {{10, 1, 2}, {4 + t, 2, t}}}),
                         NavBuildSettings{}));
  NavPath path;
  const Vec3 target(10, 0, 0);
  ASSERT_EQ(mesh.calculatePath(Vec3(-8, 0, 0), target, path), NavPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  const Vec3 end = path.corners.back();
  EXPECT_TRUE(std::abs(end.x - 10) > 2 + t / 2 || std::abs(end.z) > 2 + t / 2)
      << "the path stops outside the pen";
  EXPECT_LT(glm::distance(end, target), 3.0f) << "and as close to the target as the wall allows";
  NavPath back;
  EXPECT_EQ(mesh.calculatePath(end, Vec3(-8, 0, 0), back), NavPathStatus::Complete) << "its end is reachable";
  // From inside the pen the outside is just as unreachable.
  EXPECT_EQ(mesh.calculatePath(target, Vec3(-8, 0, 0), path), NavPathStatus::Partial);
}

TEST(NavMesh, InvalidWithoutMeshNearTheStart) {
  NavMesh mesh;
  NavPath path;
  path.corners.push_back(Vec3(1));
  EXPECT_EQ(mesh.calculatePath(Vec3(0), Vec3(1, 0, 0), path), NavPathStatus::Invalid) << "no mesh yet";
  EXPECT_TRUE(path.corners.empty());
  ASSERT_TRUE(mesh.build(floorWith({}, {10, 10}), NavBuildSettings{}));
  struct Case {
    const char* what;
    Vec3 from;
  } cases[] = {{"far off to the side", {60, 0, 0}}, {"far below", {0, -20, 0}}, {"far above", {0, 30, 0}}};
  for (const Case& c : cases) {
    EXPECT_EQ(mesh.calculatePath(c.from, Vec3(1, 0, 1), path), NavPathStatus::Invalid) << c.what;
    EXPECT_TRUE(path.corners.empty()) << c.what;
  }
  // A target far off the mesh is not invalid: the path heads for the nearest edge.
  EXPECT_EQ(mesh.calculatePath(Vec3(0), Vec3(60, 0, 0), path), NavPathStatus::Partial);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_NEAR(path.corners.back().x, 5 - NavBuildSettings{}.agentRadius, 0.25f);
}

TEST(NavMesh, AgentRadiusClosesANarrowGap) {
  // A wall across the floor with a 1.2 m gap: a 0.3 m agent has room, a 0.6 m one has none.
  auto geo = floorWith({{{0, 1, -15.6f}, {0.5f, 2, 30}}, {{0, 1, 15.6f}, {0.5f, 2, 30}}});
  struct Case {
    float radius;
    NavPathStatus expected;
  } cases[] = {{0.3f, NavPathStatus::Complete}, {0.6f, NavPathStatus::Partial}};
  for (const Case& c : cases) {
    NavBuildSettings s;
    s.agentRadius = c.radius;
    NavMesh mesh;
    ASSERT_TRUE(mesh.build(geo, s));
    NavPath path;
    EXPECT_EQ(mesh.calculatePath(Vec3(-5, 0, 0), Vec3(5, 0, 0), path), c.expected) << "radius " << c.radius;
  }
}

TEST(NavMesh, SteepAndHighGroundIsNotWalkable) {
  NavInputGeometry g;
  g.addPlane(Mat4(1), Vec3(0), Vec2(10, 10));
  // A platform 1 m up (too high to step onto) and a 60-degree ramp (too steep).
  g.addBox(Mat4(1), Vec3(20, 0.5f, 0), Vec3(6, 1, 6));
  const Mat4 ramp = glm::rotate(glm::translate(Mat4(1), Vec3(-20, 0, 0)), glm::radians(60.0f), Vec3(0, 0, 1));
  g.addPlane(ramp, Vec3(0), Vec2(4, 4));
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(g, NavBuildSettings{}));
  Vec3 p;
  EXPECT_TRUE(mesh.closestPoint(Vec3(20, 1, 0), p)) << "the platform top is floor of its own";
  NavPath path;
  EXPECT_EQ(mesh.calculatePath(Vec3(0), Vec3(20, 1, 0), path), NavPathStatus::Partial) << "but out of reach";
  EXPECT_FALSE(mesh.closestPoint(Vec3(-20, 0, 0), p)) << "the ramp is too steep";
}

TEST(NavMesh, RaycastStopsAtObstacleEdge) {
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(floorWith({{{0, 1, 0}, {2, 2, 2}}}), NavBuildSettings{}));
  NavRaycastHit hit = mesh.raycast(Vec3(-6, 0, 0), Vec3(6, 0, 0));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, -1 - NavBuildSettings{}.agentRadius, 0.25f);
  EXPECT_LT(hit.normal.x, -0.9f);
  hit = mesh.raycast(Vec3(-6, 0, 4), Vec3(6, 0, 4));
  EXPECT_FALSE(hit.hit);
  EXPECT_NEAR(hit.distance, 12, 0.01f);
}

TEST(NavBuildSettings, SceneOverridesApplyOrFallBack) {
  const NavBuildSettings defaults;
  struct Case {
    const char* json;
    float agentRadius, cellSize;
  } cases[] = {
      {R"({"agentRadius": 0.25, "cellSize": 0.1})", 0.25f, 0.1f},
      {R"({"agentRadius": "wide"})", defaults.agentRadius, defaults.cellSize},  // wrong type: all defaults
      {R"({"agentRadus": 0.3})", defaults.agentRadius, defaults.cellSize},      // misspelt key: all defaults
      {R"({"cellSize": -1})", defaults.agentRadius,
       defaults.cellSize},  // out of range: refused, all defaults
  };
  for (const Case& c : cases) {
    const NavBuildSettings s = defaults.overridden(nlohmann::json::parse(c.json), "test.json");
    EXPECT_FLOAT_EQ(s.agentRadius, c.agentRadius) << c.json;
    EXPECT_FLOAT_EQ(s.cellSize, c.cellSize) << c.json;
  }
}

TEST(NavMesh, CacheRoundTripsAndRejectsOtherKeys) {
  const auto geo = floorWith({{{0, 1, 0}, {4, 2, 6}}});
  NavMesh built;
  ASSERT_TRUE(built.build(geo, NavBuildSettings{}));
  const auto file = (std::filesystem::temp_directory_path() / "tp_nav_cache_test.bin").string();
  ASSERT_TRUE(built.save(file, geo.hash()));

  NavMesh loaded;
  EXPECT_FALSE(loaded.load(file, geo.hash() + 1, NavBuildSettings{})) << "another input's key";
  EXPECT_TRUE(loaded.empty());
  ASSERT_TRUE(loaded.load(file, geo.hash(), NavBuildSettings{}));
  EXPECT_EQ(loaded.polygonCount(), built.polygonCount());
  NavPath a, b;
  built.calculatePath(Vec3(-8, 0, 0), Vec3(8, 0, 0), a);
  loaded.calculatePath(Vec3(-8, 0, 0), Vec3(8, 0, 0), b);
  EXPECT_EQ(a.corners, b.corners);
  std::filesystem::remove(file);
}

TEST(NavInputGeometry, HashFollowsEveryNumber) {
  const auto a = floorWith({{{0, 1, 0}, {4, 2, 6}}});
  auto b = a;
  EXPECT_EQ(a.hash(), b.hash());
  b.obstacles[0].maxY += 0.01f;
  EXPECT_NE(a.hash(), b.hash());
  b = a;
  b.vertices[2].x += 0.01f;
  EXPECT_NE(a.hash(), b.hash());
}

TEST(NavMesh, TiledBuildFindsTheSamePaths) {
  const Vec3 boxC(0, 1, 0), boxS(4, 2, 6);
  NavBuildSettings single, tiled;
  single.tileSize = 0;
  tiled.tileSize = 8;
  NavMesh one, many;
  ASSERT_TRUE(one.build(floorWith({{boxC, boxS}}), single));
  ASSERT_TRUE(many.build(floorWith({{boxC, boxS}}), tiled));
  NavPath a, b;
  ASSERT_EQ(one.calculatePath(Vec3(-12, 0, -3), Vec3(12, 0, 3), a), NavPathStatus::Complete);
  ASSERT_EQ(many.calculatePath(Vec3(-12, 0, -3), Vec3(12, 0, 3), b), NavPathStatus::Complete);
  EXPECT_NEAR(a.length(), b.length(), 0.3f);
  for (const Vec3& c : b.corners) EXPECT_FALSE(insideXZ(c, boxC, boxS, 0.1f));
}

}  // namespace
}  // namespace tp

namespace tp {
namespace {

TEST(NavMesh, AWorldTooWideForTheVoxelGridIsRefusedNotOverflowed) {
  struct Case {
    Vec2 floor;
    float tileSize;
    const char* message;
  };
  for (const Case& c :
       {Case{Vec2(1e7f, 1e7f), 50, "spans 10000000 x 10000000 m; a nav mesh covers at most 10000 m"},
        Case{Vec2(5000, 5000), 0, "a nav tile of 25000 x 25000 cells is too many to build"},
        Case{Vec2(3e38f, 10), 50, "a nav mesh covers at most 10000 m a side"}}) {
    NavInputGeometry g;
    g.addPlane(Mat4(1), Vec3(0), c.floor);
    NavBuildSettings s;
    s.tileSize = c.tileSize;
    NavMesh mesh;
    std::string error;
    EXPECT_FALSE(mesh.build(g, s, &error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tp
