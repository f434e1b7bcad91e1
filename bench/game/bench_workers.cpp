// One frame of Sunny Bay at full trade with hired workers: the promenade of bench_promenade (four
// full tanks, 30 buyers, 80 notes) and three workers at sea — the hired one and two more from the
// same template, all delivering to the worker storage by the shore — with every storage in the
// scene filling (its capacity raised out of reach, so nobody naps). As a player does in an
// afternoon, the fish are fetched from a storage once it holds kFetchAt (the top capacity the
// upgrades give is 50): the fish go back to their pools, so the pools grow to what an afternoon
// needs during the warm-up and not for ever.
// The workers walk their paths, wander, chase, catch and carry for the whole run: every frame is
// a steady-state frame of a world-1 afternoon.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "economy/storage.h"
#include "fish/fish.h"
#include "platform/scene/scene_object.h"
#include "promenade_fixture.h"
#include "staff/worker.h"
#include "staff/worker_data.h"
#include "support/alloc_counter.h"
#include "support/shared_fixture.h"

namespace tp {
namespace {

// The four tanks' areas and the worker's, paid.
constexpr const char* kPaidAreas[] = {
    "World_1a36eb410-666b-48d4-8c4e-1c779cdee887Cash", "World_1f0a2590f-04f1-4469-a470-407c0ee3a894Cash",
    "World_139cb7c5b-1712-4f7a-9f8f-bc74dfc9b606Cash", "World_1e17d19bc-df6c-445d-8bf7-614c3cbe4130Cash",
    "World_15b8e2f64-1c3a-4d7e-9f20-6a4b3c8d1e57Cash"};
constexpr int kRoomy = 100000;  // a storage capacity no afternoon fills
constexpr int kFetchAt = 40;    // fish in a storage when the player comes to fetch them

/// The player fetching a storage's fish: each goes back to its pool, as a sold fish does.
int fetch(Storage& s) {
  int n = 0;
  while (s.HasFish())
    if (Fish* f = s.GetFish()) {
      f->Deactive();
      ++n;
    }
  return n;
}

struct WorkerAfternoon {
  bench::Promenade p{[] {
    for (const char* key : kPaidAreas) Prefs::setInt(key, 0);  // the worker is hired
  }};
  Storage* storage = nullptr;
  std::vector<Storage*> storages;

  WorkerAfternoon() {
    Worker* hired = nullptr;
    p.w->forEachComponent<Worker>([&hired](Worker& w) { hired = &w; });
    if (!hired || !hired->Data()) std::abort();
    storage = hired->Data()->TargetStorage.get();
    if (!storage) std::abort();
    SceneObject* crew = hired->object().parent();
    for (int i = 1; i <= 2; ++i) {
      SceneObject* o = p.w->instantiate("Worker", crew, hired->object().position() + Vec3(1.2f * i, 0, 0),
                                        Quat(1, 0, 0, 0));
      if (!o) std::abort();
      o->getComponent<WorkerData>()->TargetStorage = storage;
    }
    p.w->forEachComponent<Storage>([this](Storage& s) {
      s.SetStorageMax(kRoomy);
      storages.push_back(&s);
    });
  }
  /// Fetches every storage that holds kFetchAt; returns the worker storage's fish fetched.
  int fetchFull() {
    int fetched = 0;
    for (Storage* s : storages)
      if (s->FishCount() >= kFetchAt) {
        const int n = fetch(*s);
        if (s == storage) fetched += n;
      }
    return fetched;
  }
};

void BM_WorkersFrame(benchmark::State& state) {
  WorkerAfternoon& a = bench::sharedFixture<WorkerAfternoon>();
  if (!a.p.warm) {
    a.p.warmUp();  // 40 s: the buyers at their places
    a.p.w->forEachComponent<Storage>([](Storage& s) { s.SetStorageMax(kRoomy); });  // after the panel's own
    // fifteen more minutes: the workers have caught and delivered many loads and the player has
    // fetched them again and again, so the pools they draw on (catch splashes, the fish of each kind)
    // have grown to the most of each kind an afternoon holds at once (after three minutes they
    // were still growing: 0.18 allocations a frame, all new pooled fish)
    for (int i = 0; i < 15 * 60 * 60; ++i) {
      a.p.w->frame(1.0f / 60);
      a.fetchFull();
    }
  }
  const int storedBefore = a.storage->FishCount();
  int fetched = 0;
  uint64_t allocs = 0, frames = 0;
  {
    bench::AllocationTrace trace;
    for (auto _ : state) {
      const uint64_t before = bench::allocationCount();
      a.p.w->frame(1.0f / 60);
      fetched += a.fetchFull();
      allocs += bench::allocationCount() - before;
      ++frames;
    }
  }
  int fish = 0, atSea = 0;
  for (Aquarium* t : a.p.w->findComponents<Aquarium>()) fish += t->FishCount();
  a.p.w->forEachComponent<Worker>([&atSea](Worker& w) {
    if (const WorkerData* d = w.Data(); d && d->IsInTank) ++atSea;
  });
  state.counters["fish"] = fish;
  state.counters["buyers"] = static_cast<double>(a.p.w->findComponents<Customer_Buyer>().size());
  state.counters["workers"] = static_cast<double>(a.p.w->findComponents<Worker>().size());
  state.counters["in_tank"] = atSea;
  state.counters["stored"] = a.storage->FishCount() - storedBefore + fetched;
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_WorkersFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
}  // namespace tp
