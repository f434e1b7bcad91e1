// One frame of Sunny Bay's sea as the player fishes in it, on the real scene and templates: the
// player at fishing level 4 walks a circle through the shallows with its catch zone, among 300 fish
// (the sea's own spawners at level 4, topped up with the world's kinds in the shallows and on the
// reef). The backpack fills in the first seconds; from then on the player is full ("Maxed!"), so
// the fish it meets flee or show their locks but none is hooked, and every frame is a steady-state
// frame with the player's game logic, the fish, the physics and the animation all running.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/app_session.h"
#include "core/item_type_data.h"
#include "fish/fish.h"
#include "fish/fish_spawner.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "platform/time/time.h"
#include "platform/time/wall_clock.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "support/alloc_counter.h"
#include "support/prefs_in_use.h"
#include "support/shared_fixture.h"
#include "ui/ui_manager.h"

namespace tp {
namespace {

constexpr int kFish = 300;

struct SunnySea {
  bool warm = false;        // the first run has played it for a while
  bench::PrefsInUse prefs;  // handed to Prefs while it lives
  std::unique_ptr<World> w;
  PlayerController* player = nullptr;
  float angle = 0;

  SunnySea() {
    Random::seed(5);
    WallClock::use(std::make_shared<ManualWallClock>(*LocalDateTime::parse("2026-01-01 10:00:00")));
    Prefs::setInt("player_Level_", 4);
    registerAllTypes();
    w = std::make_unique<World>(WorldConfig{.assetsDir = TP_ASSETS_DIR});
    RunOptions o;
    o.headless = true;
    installAllSystems(*w, o);
    if (!w->loadSceneNow(1)) std::abort();
    for (int i = 0; i < 10; ++i) w->frame(1.0f / 60);  // the spawners hear the level and fill the sea
    if (UIManager* ui = UIManager::Instance()) ui->DeactiveStartMenu(true);
    player = PlayerController::Instance();
    if (!player) std::abort();
    topUp();
    player->getComponent<Rigidbody>()->teleport(Vec3(0, 0, 21));
  }

  FishSpawner* spawner(const char* area) {
    for (FishSpawner* s : w->findComponents<FishSpawner>())
      if (s->object().name() == area) return s;
    std::abort();
  }
  // Adds fish of the world's kinds until the sea holds kFish: catchable kinds in the shallows,
  // the locked ones on the reef.
  void topUp() {
    ItemTypeData* items = ItemTypeData::Shared();
    const ItemType shallow[] = {ItemType::ClownFish, ItemType::SeaHorse, ItemType::Lobster, ItemType::Turtle};
    const ItemType reef[] = {ItemType::ButterflyFish, ItemType::FlowerHorn, ItemType::FlyingFish};
    FishSpawner* shallows = spawner("Shallows");
    FishSpawner* reefs = spawner("Reef");
    for (int i = 0; fishCount() < kFish; ++i) {
      const bool onReef = i % 2 == 1;
      const ItemType kind = onReef ? reef[(i / 2) % 3] : shallow[(i / 2) % 4];
      if (!(onReef ? reefs : shallows)->Spawn(items->GetTemplate(kind), false)) std::abort();
    }
  }
  int fishCount() const { return static_cast<int>(w->findComponents<Fish>().size()); }

  // Steers like a finger held on the joystick: a slow circle through the shallows.
  void frame() {
    angle += 0.25f / 60;
    const Vec3 p = player->object().position();
    const Vec3 target(std::cos(angle) * 7, 0, 23 + std::sin(angle) * 3);
    Vec3 dir = target - p;
    dir.y = 0;
    if (glm::dot(dir, dir) > 1e-4f) PlayerController::Char->Move(glm::normalize(dir), 1);
    w->frame(1.0f / 60);
  }
};

void BM_SunnyBaySeaFrame(benchmark::State& state) {
  SunnySea& sea = bench::sharedFixture<SunnySea>();
  if (!sea.warm) {
    for (int i = 0; i < 3600; ++i) sea.frame();  // a minute: the bag is full, pools and lists are warm
    std::fprintf(stderr, "sea: %d fish, player carries %d of %d at (%.1f, %.1f, %.1f)\n", sea.fishCount(),
                 sea.player->InventoryItems, sea.player->InventoryCapacity, sea.player->object().position().x,
                 sea.player->object().position().y, sea.player->object().position().z);
    sea.warm = true;
  }
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::allocationCount();
    sea.frame();
    allocs += bench::allocationCount() - before;
    ++frames;
  }
  int feared = 0;
  for (Fish* f : sea.w->findComponents<Fish>()) feared += f->IsInFear();
  state.counters["fish"] = sea.fishCount();
  state.counters["feared"] = feared;
  state.counters["carried"] = sea.player->InventoryItems;
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_SunnyBaySeaFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
}  // namespace tp
