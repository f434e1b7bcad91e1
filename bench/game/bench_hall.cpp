// A frame of the Grand Aquarium with every legendary tank full and 30 watchers queueing: the line
// holds 30, the tanks let 8 in at a time, and those who have watched tip, leave and are replaced
// by the spawner. The hall is opened from a prepared save (its door paid, the Dolphin collected).
// Kinds whose fish this build has no template for are shown with Dolphins, so every tank holds
// MaxCount fish. The tips thrown are picked up between frames, as a player walking the hall would
// (uncollected they would pile up and their pool grow). Counters: allocations per frame (steady
// frames must show zero), the watchers in the line and watching.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/app_session.h"
#include "core/item_type_data.h"
#include "core/pooled_object.h"
#include "customers/customer_watcher.h"
#include "customers/tip.h"
#include "customers/watch_queue.h"
#include "fish/aquarium_legendary.h"
#include "fish/collection_book.h"
#include "fish/fish.h"
#include "fish/fish_spawner.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/world.h"
#include "support/alloc_counter.h"
#include "support/shared_fixture.h"
#include "worlds/world_switch_tutorial.h"

namespace tp {
namespace {

constexpr int kWatchers = 30;

RunOptions hallOptions(const std::filesystem::path& dir) {
  RunOptions o;
  o.headless = true;
  o.seed = 1;
  o.logLevel = "warn";
  o.ads = "none";
  o.scene = 5;
  o.dataDir = dir;
  o.assetsDir = TP_ASSETS_DIR;
  return o;
}

struct FullHall {
  std::filesystem::path dir;
  std::unique_ptr<AppSession> session;
  int tanks = 0;
  std::vector<Tip*> tips_;

  FullHall() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "tidepool-bench-hall-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    {  // the prepared save: the hall's door paid, the Dolphin collected
      AppSession prep(hallOptions(dir));
      start(prep);
      Prefs::setInt(WorldSwitch_Tutorial::TargetSave, 0);
      Prefs::setString(CollectionBook::kKey, CollectionBook::Encode({ItemType::Dolphin}));
      prep.quit();
    }
    session = std::make_unique<AppSession>(hallOptions(dir));
    start(*session);
    play(60);
    World& w = session->world();
    ItemTypeData* table = ItemTypeData::Shared();
    const Template* dolphin = table->GetTemplate(ItemType::Dolphin);
    for (Aquarium_legendary* t : w.findComponents<Aquarium_legendary>()) {
      ++tanks;
      t->WatchPerFish = {0, 0, 0, 1};  // room for 8 of the 30: the rest stay in the line
      const ItemType kind = t->TakenKinds().empty() ? ItemType::Dolphin : t->TakenKinds().front();
      const Template* tpl = table->GetTemplate(kind);
      if (!tpl) tpl = dolphin;
      while (t->FishCount() < t->MaxCount && t->Spawner)
        if (Fish* f = t->Spawner->Spawn(tpl, false))
          t->AddFish(*f);
        else
          break;
    }
    if (WatchQueue* q = WatchQueue::Instance()) q->MaxIndex = kWatchers;
    const TemplateRef watcher{w.assets().findTemplate("Customer_Watcher"), "Customer_Watcher"};
    const TemplateRef note{w.assets().findTemplate("Cash"), "Cash"};
    // as many watchers and tips as the hall ever has about at once, made up front (their pools'
    // lists at their size)
    PooledObject::PreLoad(TemplateRef{w.assets().findTemplate("Tip"), "Tip"}, 40);
    PooledObject::PreLoad(watcher, 40);
    for (int i = 0; i < kWatchers; ++i) {
      Customer::Spawn(watcher,
                      Vec3(-26 + 0.4f * static_cast<float>(i % 10), 0, -18 + static_cast<float>(i / 10)),
                      note, false, false);
      play(10);
    }
    // every line place taken and every pool grown to its size: watchers watch, tip and are replaced
    for (int i = 0; i < 60 * 120; ++i) frame();
  }
  /// One frame, then the landed tips picked up (back to their pool).
  void frame() {
    session->frame(1.0f / 60);
    pickUpTips();
  }
  void pickUpTips() {
    session->world().findComponents<Tip>(tips_, false);  // a list kept between calls: no allocation
    for (Tip* t : tips_)
      if (t->object().activeInHierarchy() && t->Collectable()) t->object().setActive(false);
  }
  ~FullHall() {
    session->quit();
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  static void start(AppSession& s) {
    std::string error;
    if (!s.start(&error)) {
      std::fprintf(stderr, "benchmark game: %s\n", error.c_str());
      std::abort();
    }
  }
  void play(int frames) {
    for (int i = 0; i < frames; ++i) session->frame(1.0f / 60);
  }
};

void BM_FrameHallFullWithWatchers(benchmark::State& state) {
  FullHall& g = bench::sharedFixture<FullHall>();
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = bench::allocationCount();
    g.session->world().frame(1.0f / 60);
    allocs += bench::allocationCount() - before;
    state.PauseTiming();
    g.pickUpTips();
    state.ResumeTiming();
  }
  int watching = 0, queueing = 0;
  for (Customer_Watcher* w : g.session->world().findComponents<Customer_Watcher>()) {
    if (!w->object().activeInHierarchy()) continue;
    watching += w->phase() == Customer_Watcher::Phase::Watching;
    queueing += w->phase() == Customer_Watcher::Phase::Queueing;
  }
  state.counters["tanks"] = g.tanks;
  state.counters["legendary_fish"] = [&] {
    int n = 0;
    for (Aquarium_legendary* t : g.session->world().findComponents<Aquarium_legendary>()) n += t->FishCount();
    return n;
  }();
  state.counters["watching"] = watching;
  state.counters["queueing"] = queueing;
  state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameHallFullWithWatchers)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace
}  // namespace tp
