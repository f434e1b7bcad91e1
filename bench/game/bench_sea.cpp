// One frame of world 1's sea: 300 fish of the world's eight kinds swimming in a 60 x 40 m volume
// (the game's templates, animators and bars), kept by a sea spawner at fishing level 4, with a
// carrier's catch zone (a trigger sphere on a kinematic body) sweeping a circle through them. The
// carrier's level is 0, so every fish it reaches is frightened (and shows its lock) but none is
// hooked: the population stays at 300 and every frame is a steady-state frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/core_module.h"
#include "fish/fish.h"
#include "fish/fish_module.h"
#include "fish/fish_spawner.h"
#include "fish/tank_calculator_cube.h"
#include "items/carrier.h"
#include "platform/anim/anim_module.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/trigger_zone.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "support/alloc_counter.h"
#include "support/shared_fixture.h"

namespace tp {
namespace {

struct SweepingCarrier : Carrier {
  float angle = 0;
  bool IsPlayer() const override { return false; }
  void tick() override {
    Carrier::tick();
    angle += Time::delta * 0.2f;  // 3 m/s on a 15 m circle
    object().setPosition(Vec3(std::cos(angle) * 15, 0, 30 + std::sin(angle) * 15));
  }
};

struct Sea {
  bool warm = false;  // the first run has played it for a while
  World w{WorldConfig{.assetsDir = TP_ASSETS_DIR}};
  FishSpawner* spawner = nullptr;
  SweepingCarrier* carrier = nullptr;

  Sea() {
    resetCoreForNewRun();
    resetFishForNewRun();
    registerFishTypes(TypeRegistry::global());
    registerPhysicsTypes(TypeRegistry::global());
    registerAnimTypes(TypeRegistry::global());
    installPhysics(w);
    installAnim(w);
    Random::seed(11);

    SceneObject* sea = w.createObject("Sea");
    sea->setActive(false);
    sea->setPosition(Vec3(0, 0, 30));
    auto* tank = sea->addComponent<TankCalculator_Cube>();
    tank->Offset = Vec3(0, -0.6f, 0);
    tank->Size = Vec3(60, 1, 40);
    tank->IsJumpAllowed = true;
    spawner = sea->addComponent<FishSpawner>();
    spawner->TargetTank = tank;
    spawner->Respawn = true;
    spawner->Datas = {{ItemType::ClownFish, {20, 40, 60, 90}},
                      {ItemType::SeaHorse, {0, 30, 50, 70}},
                      {ItemType::Lobster, {0, 0, 40, 60}},
                      {ItemType::Turtle, {0, 0, 0, 40}},
                      {ItemType::ButterflyFish, {15}},
                      {ItemType::FlowerHorn, {15}},
                      {ItemType::FlyingFish, {9}},
                      {ItemType::Dolphin, {1}}};
    sea->setActive(true);
    spawner->checkLevel(4);

    SceneObject* c = w.createObject("Worker");
    c->setActive(false);
    c->setLayer(w.assets().layer("Worker"));
    auto* body = c->addComponent<Rigidbody>();
    body->setKinematic(true);
    body->setUseGravity(false);
    SceneObject* zone = w.createObject("CatchZone", c);
    zone->setLayer(w.assets().layer("Trigger"));
    auto* sphere = zone->addComponent<SphereCollider>();
    sphere->setRadius(2.5f);
    sphere->setTrigger(true);
    carrier = c->addComponent<SweepingCarrier>();
    carrier->CatchZone = zone->addComponent<TriggerZone>();
    carrier->FishingLevel = 0;
    c->setActive(true);
  }
  int fishCount() const {
    int n = 0;
    for (auto& [type, list] : spawner->AvailableFish) n += static_cast<int>(list.size());
    return n;
  }
};

void BM_SeaFrame(benchmark::State& state) {
  // Built once: the benchmark runs this function several times to size its batches.
  Sea& sea = bench::sharedFixture<Sea>();
  if (!sea.warm) {
    for (int i = 0; i < 600; ++i) sea.w.frame(1.0f / 60);  // ten seconds: pools, lists and routines warm
    sea.warm = true;
  }
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::allocationCount();
    sea.w.frame(1.0f / 60);
    allocs += bench::allocationCount() - before;
    ++frames;
  }
  state.counters["fish"] = sea.fishCount();
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
  state.counters["feared"] = [&] {
    int n = 0;
    for (auto& [type, list] : sea.spawner->AvailableFish)
      for (auto& f : list) n += f && f->IsInFear();
    return n;
  }();
}
BENCHMARK(BM_SeaFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
}  // namespace tp
