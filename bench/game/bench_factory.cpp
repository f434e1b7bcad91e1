// One frame of Coral Reef with its hatchery producing: the new ground to the east and the hatchery
// bought, the chain of tanks up to the jellyfish open. With argument 1 the hatchery makes a fish
// every frame (its rate raised from one every 6 s), the worst case of a factory's frame; with 0 it
// works at its authored rate. After every frame the fish are taken off the tray, outside the
// timing, as the player's net would, so the grid never fills. The counters say how many fish it
// made per frame and what the frame allocated.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app_session.h"
#include "core/level_load.h"
#include "economy/factory.h"
#include "items/item.h"
#include "items/item_spawner_grid.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "platform/time/wall_clock.h"
#include "support/alloc_counter.h"
#include "support/prefs_in_use.h"
#include "support/shared_fixture.h"

namespace tp {
namespace {

// The first four tanks, the new ground and the hatchery, paid.
constexpr const char* kFactoryPaidAreas[] = {
    "d95bafc8-f2a4-427b-9cf4-bb99f4bea973", "5c6e4337-15ba-4bdd-9772-19d30e7a269f",
    "cf1822ff-bc68-4778-ab49-1044d5e34124", "4067c358-4ee2-47f8-9a94-e3e8ab73738f",
    "3f6b1c2e-8d4a-4e97-b5c1-7a2e9d0f4b68", "8d2e4f61-3a5b-4c7d-9e1f-0a2b4c6d8e93"};

struct Hatchery {
  bench::PrefsInUse prefs;  // handed to Prefs while it lives
  std::unique_ptr<World> w;
  Factory* factory = nullptr;
  std::vector<Item*> lying;
  bool warm = false;

  Hatchery() {
    Random::seed(5);
    WallClock::use(std::make_shared<ManualWallClock>(*LocalDateTime::parse("2026-01-01 10:00:00")));
    Prefs::setInt("player_Level_", 8);
    Prefs::setInt("World_2CashCheck", 0);
    Prefs::setInt("World_2TutorialKey", 1);
    for (const char* guid : kFactoryPaidAreas) Prefs::setInt(std::string("World_2") + guid + "Cash", 0);
    registerAllTypes();
    w = std::make_unique<World>(WorldConfig{.assetsDir = TP_ASSETS_DIR});
    RunOptions o;
    o.headless = true;
    installAllSystems(*w, o);
    LevelLoad::CurrentLevel = 2;
    LevelLoad::WorldKey = "World_2";
    if (!w->loadSceneNow(2)) std::abort();
    for (int i = 0; i < 5; ++i) w->frame(1.0f / 60);
    w->forEachComponent<Factory>([this](Factory& f) { factory = &f; });
    if (!factory || !factory->IsWorking()) std::abort();
  }
  /// Takes every fish off the tray, as the player's net would.
  void clearTray() {
    lying.clear();
    const SceneObject& holder = factory->Spawner->object();
    for (size_t i = 0; i < holder.childCount(); ++i)
      if (Item* it = holder.child(i)->getComponent<Item>(); it && it->object().activeSelf())
        lying.push_back(it);
    for (Item* it : lying) {
      it->Picked();
      it->Deactive();
    }
  }
};

void BM_FactoryFrame(benchmark::State& state) {
  Hatchery& h = bench::sharedFixture<Hatchery>();
  if (!h.warm) {
    // 30 s of the reef with the hatchery running: buyers in, pools grown to what the tray needs
    for (int i = 0; i < 30 * 60; ++i) {
      h.w->frame(1.0f / 60);
      h.clearTray();
    }
    h.warm = true;
  }
  h.factory->SpawnRates = {state.range(0) == 1 ? 1.0f / 120 : 6.0f};  // every frame, or as authored
  auto* grid = dynamic_cast<ItemSpawner_grid*>(h.factory->Spawner.get());
  uint64_t allocs = 0, frames = 0, made = 0;
  for (auto _ : state) {
    const int before = grid ? grid->OccupiedCount() : 0;
    const uint64_t a = bench::allocationCount();
    h.w->frame(1.0f / 60);
    allocs += bench::allocationCount() - a;
    ++frames;
    state.PauseTiming();
    made += static_cast<uint64_t>((grid ? grid->OccupiedCount() : 0) - before);
    h.clearTray();
    state.ResumeTiming();
  }
  state.counters["made/frame"] = frames ? static_cast<double>(made) / static_cast<double>(frames) : 0;
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_FactoryFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
}  // namespace tp
