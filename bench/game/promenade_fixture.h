#pragma once
// Sunny Bay's promenade at full trade, on the real scene and templates: all four tanks bought and
// full (40 fish swimming), 30 buyers (20 strolling from tank to tank and watching, 10 standing in
// the till's queue), 60 notes on the cash stack and 20 notes flying back and forth over the
// promenade. The player stays on the beach, so nobody pays and nothing is collected: once the
// buyers have reached their places every frame is a steady-state frame. Shared by the promenade
// and the workers benchmarks.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/app_session.h"
#include "customers/customer_buyer.h"
#include "customers/customer_manager.h"
#include "customers/customer_spawner.h"
#include "economy/cash.h"
#include "economy/cash_stack.h"
#include "fish/aquarium.h"
#include "fish/fish_spawner.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "platform/time/wall_clock.h"
#include "support/prefs_in_use.h"

namespace tp::bench {

// Keeps 20 notes flying from one end of the promenade to the other and back, for ever.
struct NoteShuttle {
  TemplateRef tpl;
  Vec3 ends[20][2];
  void launch(int i, const Vec3& from, const Vec3& to) {
    ends[i][0] = from;
    ends[i][1] = to;
    Cash::Create(tpl, from, to, 10, [this, i](Cash& note) { fly(note, i, 0); });
  }
  void fly(Cash& note, int i, int end) {
    note.Goto(ends[i][end], [this, i, end](Cash& n) { fly(n, i, 1 - end); });
  }
};

struct Promenade {
  bool warm = false;  // the first run has played it for a while
  PrefsInUse prefs;   // handed to Prefs while it lives
  std::unique_ptr<World> w;
  NoteShuttle shuttle;

  /// `beforeLoad` sets up the save the scene starts from (the tanks' stock is already in it).
  explicit Promenade(const std::function<void()>& beforeLoad = {}) {
    Random::seed(3);
    WallClock::use(std::make_shared<ManualWallClock>(*LocalDateTime::parse("2026-01-01 10:00:00")));
    Prefs::setInt("player_Level_", 4);
    for (const char* kind : {"ClownFish", "SeaHorse", "Lobster", "Turtle"})
      Prefs::setInt(std::string("World_1Aquarium_") + kind, 10);
    Prefs::setInt("World_1SavedCash", 600);  // 60 notes of 10
    if (beforeLoad) beforeLoad();
    registerAllTypes();
    w = std::make_unique<World>(WorldConfig{.assetsDir = TP_ASSETS_DIR});
    RunOptions o;
    o.headless = true;
    installAllSystems(*w, o);
    if (!w->loadSceneNow(1)) std::abort();
    for (Aquarium* a : w->findComponents<Aquarium>(true)) a->Unlock(true);  // all four bought
    CustomerManager::BuyerTotalLimit = 30;
    for (int i = 0; i < 5; ++i) w->frame(1.0f / 60);  // the tanks start and fill from their saves

    CustomerSpawner* spawner = CustomerSpawner::Instance();
    spawner->cancelInvoke();  // the benchmark brings its own 30 buyers
    const Vec3 door = spawner->SpawnPoint_->position();
    for (int i = 0; i < 30; ++i) {
      Customer_Buyer* b = Customer_Buyer::Spawn(spawner->Customer_Buyer, door + Vec3(0, 0, 0.8f * (i % 5)),
                                                spawner->CashTemplate, false, false);
      if (!b) std::abort();
      // 20 keep looking for ever; 10 buy at the first tank they watch and queue at the till
      b->WatchChance = Curve::constant(i < 20 ? 1000.0f : 0.0f);
    }
    shuttle.tpl = spawner->CashTemplate;
    const int flying = std::getenv("TP_BENCH_NO_NOTES") ? 0 : 20;
    for (int i = 0; i < flying; ++i)
      shuttle.launch(i, Vec3(-20 + 2.0f * i, 0.2f, -6), Vec3(-20 + 2.0f * i, 0.2f, -26));
  }
  // Tops every tank up to its capacity (the queueing buyers took some).
  void fillTanks() {
    for (Aquarium* a : w->findComponents<Aquarium>())
      while (a->FishCount() < a->MaxCount) a->AddFish(*a->Spawner->Spawn(a->FishTemplate, false));
  }

  /// The first run plays it for 40 s (buyers at their places, pools warm) and tops the tanks up.
  void warmUp() {
    if (warm) return;
    for (int i = 0; i < 1800; ++i) w->frame(1.0f / 60);
    fillTanks();
    int phases[8] = {};
    for (Customer_Buyer* b : w->findComponents<Customer_Buyer>(true)) ++phases[static_cast<int>(b->phase())];
    std::fprintf(stderr,
                 "phases: pooled %d looking %d waiting %d queueing %d cashier %d paying %d leaving %d\n",
                 phases[0], phases[1], phases[2], phases[3], phases[4], phases[5], phases[6]);
    for (int i = 0; i < 600; ++i) w->frame(1.0f / 60);
    warm = true;
  }
};

}  // namespace tp::bench
