// Navigation costs: building a big world's mesh, one path query on it, and a crowd of walkers.
// Targets: build of 200 m x 200 m with 200 obstacles <= 300 ms, a path query <= 50 us, the nav
// update of 64 walking agents <= 0.3 ms per frame.

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_module.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"

namespace tp {
namespace {

// A 200 m square with 200 boxes of 1-5 m, turned at random: a large seaside world.
NavInputGeometry bigWorld() {
  Random::seed(7);
  NavInputGeometry g;
  g.addPlane(Mat4(1), Vec3(0), Vec2(200, 200));
  for (int i = 0; i < 200; ++i) {
    const Vec3 at(Random::range(-95.0f, 95.0f), 0, Random::range(-95.0f, 95.0f));
    const Mat4 m =
        glm::rotate(glm::translate(Mat4(1), at), glm::radians(Random::range(0.0f, 180.0f)), Vec3(0, 1, 0));
    g.addObstacleBox(m, Vec3(0, 1, 0), Vec3(Random::range(1.0f, 5.0f), 2, Random::range(1.0f, 5.0f)));
  }
  return g;
}

NavBuildSettings settingsFor(const benchmark::State& state) {
  NavBuildSettings s;
  s.partition = static_cast<NavPartition>(state.range(0));
  s.tileSize = static_cast<float>(state.range(1));
  return s;
}

void BM_BuildBigWorld(benchmark::State& state) {
  const NavInputGeometry g = bigWorld();
  const NavBuildSettings s = settingsFor(state);
  int polys = 0;
  for (auto _ : state) {
    NavMesh mesh;
    benchmark::DoNotOptimize(mesh.build(g, s));
    polys = mesh.polygonCount();
  }
  state.counters["polygons"] = polys;
}
// {partition (0 watershed, 1 monotone, 2 layers), tile size in metres (0: one tile)}
BENCHMARK(BM_BuildBigWorld)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 25})
    ->Args({0, 50})
    ->Args({1, 50})
    ->Args({2, 50})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_PathQueryBigWorld(benchmark::State& state) {
  NavMesh mesh;
  mesh.build(bigWorld(), settingsFor(state));
  Random::seed(11);
  std::vector<std::pair<Vec3, Vec3>> pairs;
  for (int i = 0; i < 256; ++i)
    pairs.emplace_back(Vec3(Random::range(-95.0f, 95.0f), 0, Random::range(-95.0f, 95.0f)),
                       Vec3(Random::range(-95.0f, 95.0f), 0, Random::range(-95.0f, 95.0f)));
  NavPath path;
  path.corners.reserve(512);
  size_t i = 0;
  double corners = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ % pairs.size()];
    benchmark::DoNotOptimize(mesh.calculatePath(a, b, path));
    corners += static_cast<double>(path.corners.size());
  }
  state.counters["corners"] = corners / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PathQueryBigWorld)->Args({0, 0})->Args({0, 25})->Args({0, 50})->Unit(benchmark::kMicrosecond);

// 64 customers criss-crossing a 40 m shop floor with a few counters; each picks a new spot on arrival.
void BM_Crowd64Walking(benchmark::State& state) {
  registerNavTypes(TypeRegistry::global());
  World world(WorldConfig{.assetsDir = TP_ASSETS_DIR});
  NavSystem& nav = installNav(world);
  world.createObject("Floor")->addComponent<NavSurface>()->size = Vec3(40, 0, 40);
  for (int i = 0; i < 6; ++i) {
    SceneObject* o = world.createObject("Counter");
    o->setPosition(Vec3(-12.0f + i * 5.0f, 0.5f, (i % 2) ? 6.0f : -6.0f));
    o->addComponent<NavObstacle>()->size = Vec3(3, 1, 1);
  }
  Random::seed(3);
  auto spot = [] { return Vec3(Random::range(-18.0f, 18.0f), 0, Random::range(-18.0f, 18.0f)); };
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 64; ++i) {
    SceneObject* o = world.createObject("Customer");
    o->setPosition(spot());
    auto* a = o->addComponent<NavAgent>();
    a->speed = 2.0f;
    a->stoppingDistance = 0.3f;
    agents.push_back(a);
  }
  world.frame(1.0f / 60);
  for (NavAgent* a : agents) a->setDestination(spot());
  for (int f = 0; f < 120; ++f) world.frame(1.0f / 60);  // under way
  double errands = 0;
  for (auto _ : state) {
    nav.afterTick(1.0f / 60);
    for (NavAgent* a : agents) {
      if (a->pathPending()) continue;
      // The distance along the path is never shorter than the straight line to its end, so only
      // an agent that near its end asks for it, as the game's arrival checks do.
      if (a->hasPath() &&
          glm::distance(a->object().position(), a->destination()) > a->stoppingDistance + 1e-3f)
        continue;
      if (a->remainingDistance() <= a->stoppingDistance) {
        a->setDestination(spot());
        ++errands;
      }
    }
  }
  state.counters["errands/frame"] = errands / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Crowd64Walking)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tp
