// The physics step of a busy sea scene (sea_layout.h): 300 kinematic fish swimming every step, 6
// moving trigger zones, 60 still trigger zones and 1,000 still boxes of scenery, with the trigger
// bookkeeping. BM_RawSeaStep (raw_sea.cpp) steps the same scene on Bullet alone: the ratio of the
// two is what the engine's wrapper costs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/world.h"
#include "sea_layout.h"
#include "support/alloc_counter.h"

namespace tp {
namespace {

// Times three uses of the engine's physics on one scene: the physics tick alone, a whole world
// frame and a single downward ray. Each benchmark builds its own Sea, whose constructor creates
// the objects, places the moving ones and runs three frames before timing starts. The two stepping
// loops call move() before each step, so the physics sees new positions every time. Counter gives
// the trigger callbacks a receiver that only adds one.
struct Counter : Component {
  int reports = 0;
  void onTriggerEnter(Collider&) override { ++reports; }
  void onTriggerStay(Collider&) override { ++reports; }
  void onTriggerExit(Collider&) override { ++reports; }
};

struct Sea {
  World w{WorldConfig{.assetsDir = TP_ASSETS_DIR}};
  bench::SeaLayout layout;
  std::vector<SceneObject*> fish, movingZones;
  PhysicsWorld* physics = nullptr;
  float t = 0;

  Sea() {
    registerPhysicsTypes(TypeRegistry::global());
    TypeRegistry::global().add<Counter>("Counter");
    installPhysics(w);
    physics = PhysicsWorld::of(w);
    const int ground = w.assets().layer("Ground"), fishLayer = w.assets().layer("Fish");
    const int trigger = w.assets().layer("Trigger");
    for (const auto& r : layout.rocks) {
      SceneObject* o = w.createObject("rock");
      o->setLayer(ground);
      o->setPosition(r.position);
      o->addComponent<BoxCollider>()->setSize(r.size);
    }
    for (const Vec3& at : layout.zones) {
      SceneObject* o = w.createObject("zone");
      o->setLayer(trigger);
      o->setPosition(at);
      auto* c = o->addComponent<BoxCollider>();
      c->setSize(bench::SeaLayout::kZoneSize);
      c->setTrigger(true);
      o->addComponent<Counter>();
    }
    // Fish get no position here and no Counter: move() below places them before the first frame,
    // and only the zones and catch balls count reports.
    for (int i = 0; i < layout.fishCount; ++i) {
      SceneObject* o = w.createObject("fish");
      o->setLayer(fishLayer);
      o->addComponent<SphereCollider>()->setRadius(bench::SeaLayout::kFishRadius);
      o->addComponent<Rigidbody>()->setKinematic(true);
      fish.push_back(o);
    }
    for (int i = 0; i < layout.catchCount; ++i) {
      SceneObject* o = w.createObject("catch");
      o->setLayer(trigger);
      auto* c = o->addComponent<SphereCollider>();
      c->setRadius(bench::SeaLayout::kCatchRadius);
      c->setTrigger(true);
      o->addComponent<Counter>();
      movingZones.push_back(o);
    }
    move();
    for (int i = 0; i < 3; ++i) w.frame(bench::SeaLayout::kStep);  // starts, first build
  }

  // Advances the clock before placing anything, so the first call uses t = 0.02, not 0. In one
  // step a fish turns 0.8 * 0.02 = 0.016 rad on a 3.5 m circle, about 5.6 cm; a catch ball turns
  // 0.006 rad on a 60 m circle, about 36 cm.
  void move() {
    t += bench::SeaLayout::kStep;
    for (size_t i = 0; i < fish.size(); ++i) fish[i]->setPosition(layout.fish(static_cast<int>(i), t));
    for (size_t i = 0; i < movingZones.size(); ++i)
      movingZones[i]->setPosition(layout.catchZone(static_cast<int>(i), t));
  }
};

void BM_SeaStep(benchmark::State& state) {
  Sea sea;
  // Read once the Sea is built, so setup and the three first frames stay out of the allocations
  // per step.
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) {
    sea.move();
    sea.physics->afterFixedTick(bench::SeaLayout::kStep);
  }
  state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                                                     static_cast<double>(state.iterations()));
  state.counters["pairs"] = static_cast<double>(sea.physics->pairCount());
}
BENCHMARK(BM_SeaStep)->Unit(benchmark::kMicrosecond);

void BM_SeaFrame(benchmark::State& state) {  // the same through the whole frame loop
  Sea sea;
  for (auto _ : state) {
    sea.move();
    sea.w.frame(bench::SeaLayout::kStep);
  }
}
BENCHMARK(BM_SeaFrame)->Unit(benchmark::kMicrosecond);

void BM_GroundRay(benchmark::State& state) {
  Sea sea;
  RaycastHit hit;
  float x = 0;
  for (auto _ : state) {
    // x climbs by 0.37 until it passes 90, then restarts at -90, so successive rays fall on
    // different places. From y = 10 a length of 50 reaches y = -40, well below the lowest rock.
    x = x > 90 ? -90 : x + 0.37f;
    benchmark::DoNotOptimize(Physics::raycast({x, 10, 3}, {0, -1, 0}, 50, LayerMask::everything(), hit));
  }
}
BENCHMARK(BM_GroundRay)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tp
