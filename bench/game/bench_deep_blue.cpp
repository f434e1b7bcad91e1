// One frame of Deep Blue at full activity, on the real scene and templates: the fishing ship under
// way (boarded, steered round a circle through the open sea's fish, its catch zone on), 300 fish
// of the world's kinds swimming in the sea, all eight tanks bought and full, 40 buyers (25
// strolling from tank to tank, 15 in the till's queue) and three hired fishers at work. The player
// is aboard, so nobody pays and nothing is collected; once the backpack is full the ship only
// frightens what it passes and every frame is a steady-state frame.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/app_session.h"
#include "core/level_load.h"
#include "customers/customer_buyer.h"
#include "customers/customer_manager.h"
#include "customers/customer_spawner.h"
#include "economy/storage.h"
#include "fish/aquarium.h"
#include "fish/fish.h"
#include "fish/fish_spawner.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "platform/time/wall_clock.h"
#include "player/player_controller.h"
#include "sea/pier.h"
#include "sea/ship.h"
#include "staff/worker.h"
#include "staff/worker_data.h"
#include "support/alloc_counter.h"
#include "support/prefs_in_use.h"
#include "support/shared_fixture.h"

namespace tp {
namespace {

constexpr const char* kKinds[] = {"Tuna",   "Pseudochromis", "Moorish",    "Angler",
                                  "Discus", "LionFish",      "TiggerFish", "Mandarin"};
constexpr int kSeaFish = 300;
constexpr int kBuyers = 40;
constexpr int kDeepBlueRoomy = 100000;  // a storage capacity no afternoon fills

// Marks every pay-to-unlock area of the scene file paid (its key: world, GUID, "Cash"; 0 left).
void paySceneAreas() {
  std::ifstream in(std::string(TP_ASSETS_DIR) + "/scenes/04_deep_blue.json");
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
    if (o.is_object()) {
      if (o.value("template", "") == "CashArea" && o.contains("guid"))
        Prefs::setInt("World_4" + o["guid"].get<std::string>() + "Cash", 0);
      for (const auto& [k, v] : o.items()) walk(v);
    } else if (o.is_array()) {
      for (const auto& v : o) walk(v);
    }
  };
  walk(doc);
}

[[noreturn]] void fail(const char* why) {
  std::fprintf(stderr, "Deep Blue benchmark: %s\n", why);
  std::abort();
}

struct DeepBlue {
  bool warm = false;
  bench::PrefsInUse prefs;  // handed to Prefs while it lives
  std::unique_ptr<World> w;
  Pier* pier = nullptr;
  Ship* ship = nullptr;
  float angle = 0;
  bool docked = false;

  DeepBlue() {
    Random::seed(4);
    WallClock::use(std::make_shared<ManualWallClock>(*LocalDateTime::parse("2026-01-01 10:00:00")));
    Prefs::setInt("player_Level_", 28);
    Prefs::setInt("Level_", 4);
    LevelLoad::CurrentLevel = 4;
    LevelLoad::WorldKey = "World_4";
    for (const char* kind : kKinds) Prefs::setInt(std::string("World_4Aquarium_") + kind, 16);
    paySceneAreas();  // every tank's area, the fishers' and the net's: the whole promenade is bought
    registerAllTypes();
    w = std::make_unique<World>(WorldConfig{.assetsDir = TP_ASSETS_DIR});
    RunOptions o;
    o.headless = true;
    installAllSystems(*w, o);
    if (std::string error; !w->loadSceneNow(4, &error)) {
      std::fprintf(stderr, "Deep Blue benchmark: the scene did not load: %s\n", error.c_str());
      std::abort();
    }
    for (Aquarium* a : w->findComponents<Aquarium>(true)) a->Unlock(true);
    CustomerManager::BuyerTotalLimit = kBuyers;
    for (int i = 0; i < 5; ++i) w->frame(1.0f / 60);

    // 300 fish at sea: the open water's spawner makes up what the others keep
    int kept = 0;
    FishSpawner* deep = nullptr;
    for (FishSpawner* s : w->findComponents<FishSpawner>()) {
      if (s->object().name() == "DeepWater")
        deep = s;
      else if (s->object().parent() && s->object().parent()->name() == "SeaLife")
        for (const SpawnData& d : s->Datas) kept += d.CountAt(28);
    }
    if (!deep || kept >= kSeaFish) {
      std::fprintf(stderr, "Deep Blue benchmark: %s (the other spawners keep %d fish)\n",
                   deep ? "the sea's spawners already keep 300 fish" : "no DeepWater spawner", kept);
      std::abort();
    }
    const int each = (kSeaFish - kept) / static_cast<int>(deep->Datas.size());
    for (size_t i = 0; i < deep->Datas.size(); ++i)
      deep->Datas[i].PerLevelCount = {
          i + 1 == deep->Datas.size() ? kSeaFish - kept - each * static_cast<int>(i) : each};
    deep->checkLevel(28);

    // 40 buyers of the benchmark's own: 25 keep looking, 15 buy at the first tank and queue
    CustomerSpawner* spawner = CustomerSpawner::Instance();
    spawner->cancelInvoke();
    const Vec3 door = spawner->SpawnPoint_->position();
    for (int i = 0; i < kBuyers; ++i) {
      Customer_Buyer* b = Customer_Buyer::Spawn(spawner->Customer_Buyer, door + Vec3(0, 0, 0.8f * (i % 5)),
                                                spawner->CashTemplate, false, false);
      if (!b) fail("a buyer did not spawn");
      b->WatchChance = Curve::constant(i < 25 ? 1000.0f : 0.0f);
    }

    // three fishers: the hired one (it walks out of its station in the first seconds) and two more
    // delivering to its storage
    for (int i = 0; i < 180; ++i) w->frame(1.0f / 60);
    Worker* hired = nullptr;
    w->forEachComponent<Worker>([&hired](Worker& k) { hired = &k; });
    if (!hired || !hired->Data()) fail("no hired fisher (is the worker area's key right?)");
    Storage* storage = hired->Data()->TargetStorage.get();
    for (int i = 1; i <= 2; ++i) {
      SceneObject* k = w->instantiate("Worker", hired->object().parent(),
                                      hired->object().position() + Vec3(1.2f * i, 0, 0), Quat(1, 0, 0, 0));
      if (!k) fail("no worker template");
      k->getComponent<WorkerData>()->TargetStorage = storage;
    }
    w->forEachComponent<Storage>([](Storage& s) { s.SetStorageMax(kDeepBlueRoomy); });

    // aboard: the ship takes the steering
    for (Pier* p : w->findComponents<Pier>()) pier = p;
    ship = Ship::Instance();
    if (!pier || !ship) fail("no pier or ship");
    // TP_BENCH_SHIP_DOCKED=1 leaves the player ashore and the ship at its berth (the ship's share)
    docked = std::getenv("TP_BENCH_SHIP_DOCKED") != nullptr;
    if (!docked) {
      pier->BoardOnShip();
      ship->OnTouch(true);
    }
  }

  // A finger on the joystick: the ship chases a point going round a 14 m circle through the open
  // sea's fish (once round in about 40 s).
  void frame() {
    angle += 1.0f / 60 * 0.16f;
    const Vec3 mark(-3 + 14 * std::cos(angle), 0, 46 + 14 * std::sin(angle));
    Vec3 way = mark - ship->object().position();
    way.y = 0;
    if (!docked && glm::dot(way, way) > 1e-4f) ship->Move(glm::normalize(way), 0.5f);
    w->frame(1.0f / 60);
  }

  void warmUp() {
    if (warm) return;
    for (int i = 0; i < 60 * 60; ++i) frame();  // a minute: buyers in place, backpack full, pools warm
    w->forEachComponent<Storage>([](Storage& s) { s.SetStorageMax(kDeepBlueRoomy); });
    for (Aquarium* a : w->findComponents<Aquarium>())
      while (a->FishCount() < a->MaxCount) a->AddFish(*a->Spawner->Spawn(a->FishTemplate, false));
    // the backpack full: from here on the ship frightens what it passes and hooks nothing
    if (PlayerController* p = PlayerController::Instance())
      if (const int room = p->FreeSpace(); room > 0) p->AddToInventory(ItemType::Tuna, room);
    for (int i = 0; i < 60 * 60; ++i) frame();
    warm = true;
  }
};

void BM_DeepBlueFrame(benchmark::State& state) {
  DeepBlue& d = bench::sharedFixture<DeepBlue>();
  d.warmUp();
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::allocationCount();
    d.frame();
    allocs += bench::allocationCount() - before;
    ++frames;
  }
  int seaFish = 0;
  d.w->forEachComponent<Fish>([&seaFish](Fish&) { ++seaFish; });
  for (Aquarium* a : d.w->findComponents<Aquarium>()) seaFish -= a->FishCount();
  state.counters["sea_fish"] = seaFish;
  state.counters["buyers"] = static_cast<double>(d.w->findComponents<Customer_Buyer>().size());
  state.counters["workers"] = static_cast<double>(d.w->findComponents<Worker>().size());
  state.counters["aboard"] = d.pier->IsBoarded() ? 1 : 0;
  state.counters["load"] = PlayerController::Instance() ? PlayerController::Instance()->FishCount() : -1;
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_DeepBlueFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
}  // namespace tp
