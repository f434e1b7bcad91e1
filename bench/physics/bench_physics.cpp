// The physics step of a busy sea scene: 300 kinematic fish swimming every step, 6 moving trigger
// zones, 60 still trigger zones and 1,000 still boxes of scenery, with the trigger bookkeeping.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "support/alloc_counter.h"

namespace tp {
namespace {

struct Counter : Component {
  int reports = 0;
  void onTriggerEnter(Collider&) override { ++reports; }
  void onTriggerStay(Collider&) override { ++reports; }
  void onTriggerExit(Collider&) override { ++reports; }
};

struct Sea {
  World w{WorldConfig{.assetsDir = TP_ASSETS_DIR}};
  std::vector<SceneObject*> fish, movingZones;
  std::vector<Vec3> tankCentre;
  PhysicsWorld* physics = nullptr;
  float t = 0;

  Sea() {
    registerPhysicsTypes(TypeRegistry::global());
    TypeRegistry::global().add<Counter>("Counter");
    installPhysics(w);
    physics = PhysicsWorld::of(w);
    Random::seed(7);
    const int ground = w.assets().layer("Ground"), fishLayer = w.assets().layer("Fish");
    const int trigger = w.assets().layer("Trigger");
    for (int i = 0; i < 1000; ++i) {  // rocks, piers and tanks scattered over 200 x 200 m
      SceneObject* o = w.createObject("rock");
      o->setLayer(ground);
      o->setPosition({Random::range(-100.0f, 100.0f), Random::range(-2.0f, 0.0f), Random::range(-100.0f, 100.0f)});
      o->addComponent<BoxCollider>()->size = {Random::range(0.5f, 4.0f), Random::range(0.5f, 3.0f), Random::range(0.5f, 4.0f)};
    }
    for (int i = 0; i < 60; ++i) {  // aquarium zones, cash stacks, pay areas
      SceneObject* o = w.createObject("zone");
      o->setLayer(trigger);
      o->setPosition({static_cast<float>(i % 10) * 20 - 90, 0, static_cast<float>(i / 10) * 30 - 75});
      auto* c = o->addComponent<BoxCollider>();
      c->size = {6, 3, 6};
      c->isTrigger = true;
      o->addComponent<Counter>();
      tankCentre.push_back(o->position());
    }
    for (int i = 0; i < 300; ++i) {
      SceneObject* o = w.createObject("fish");
      o->setLayer(fishLayer);
      auto* c = o->addComponent<SphereCollider>();
      c->radius = 0.3f;
      o->addComponent<Rigidbody>()->isKinematic = true;
      fish.push_back(o);
    }
    for (int i = 0; i < 6; ++i) {  // catch zones of walkers and workers
      SceneObject* o = w.createObject("catch");
      o->setLayer(trigger);
      auto* c = o->addComponent<SphereCollider>();
      c->radius = 2;
      c->isTrigger = true;
      o->addComponent<Counter>();
      movingZones.push_back(o);
    }
    move();
    for (int i = 0; i < 3; ++i) w.frame(0.02f);  // starts, first build
  }

  void move() {
    t += 0.02f;
    for (size_t i = 0; i < fish.size(); ++i) {  // five fish per tank, each circling its tank
      const Vec3 c = tankCentre[i % tankCentre.size()];
      const float a = t * 0.8f + static_cast<float>(i);
      fish[i]->setPosition(c + Vec3(std::cos(a) * 3.5f, 0.5f, std::sin(a) * 3.5f));
    }
    for (size_t i = 0; i < movingZones.size(); ++i) {
      const float a = t * 0.3f + static_cast<float>(i);
      movingZones[i]->setPosition({std::cos(a) * 60, 0.5f, std::sin(a) * 60});
    }
  }
};

void BM_SeaStep(benchmark::State& state) {
  Sea sea;
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) {
    sea.move();
    sea.physics->afterFixedTick(0.02f);
  }
  state.counters["allocs/step"] = benchmark::Counter(
      static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
  state.counters["pairs"] = static_cast<double>(sea.physics->pairCount());
}
BENCHMARK(BM_SeaStep)->Unit(benchmark::kMicrosecond);

void BM_SeaFrame(benchmark::State& state) {  // the same through the whole frame loop
  Sea sea;
  for (auto _ : state) {
    sea.move();
    sea.w.frame(0.02f);
  }
}
BENCHMARK(BM_SeaFrame)->Unit(benchmark::kMicrosecond);

void BM_GroundRay(benchmark::State& state) {
  Sea sea;
  RaycastHit hit;
  float x = 0;
  for (auto _ : state) {
    x = x > 90 ? -90 : x + 0.37f;
    benchmark::DoNotOptimize(Physics::raycast({x, 10, 3}, {0, -1, 0}, 50, LayerMask::everything(), hit));
  }
}
BENCHMARK(BM_GroundRay)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tp
