// One frame of Sunny Bay at full trade with hired workers: the promenade of bench_promenade (four
// full tanks, 30 buyers, 80 notes) and three workers at sea — the hired one and two more from the
// same template, all delivering to the worker storage by the shore — with every storage in the
// scene filling (its capacity raised out of reach, so nobody naps and nobody has to empty it).
// The workers walk their paths, wander, chase, catch and carry for the whole run: every frame is
// a steady-state frame of a world-1 afternoon.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "economy/storage.h"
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

struct WorkerAfternoon {
  bench::Promenade p{[] {
    for (const char* key : kPaidAreas) Prefs::setInt(key, 0);  // the worker is hired
  }};
  Storage* storage = nullptr;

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
    p.w->forEachComponent<Storage>([](Storage& s) { s.SetStorageMax(kRoomy); });
  }
};

void BM_WorkersFrame(benchmark::State& state) {
  WorkerAfternoon& a = bench::sharedFixture<WorkerAfternoon>();
  if (!a.p.warm) {
    a.p.warmUp();  // 40 s: the buyers at their places
    a.p.w->forEachComponent<Storage>([](Storage& s) { s.SetStorageMax(kRoomy); });  // after the panel's own
    // three more minutes: the workers have caught and delivered many loads, the pools they draw
    // on (catch splashes, fish) have grown to what an afternoon needs
    for (int i = 0; i < 3 * 60 * 60; ++i) a.p.w->frame(1.0f / 60);
  }
  const int storedBefore = a.storage->FishCount();
  uint64_t allocs = 0, frames = 0;
  {
    bench::AllocationTrace trace;
    for (auto _ : state) {
      const uint64_t before = bench::allocationCount();
      a.p.w->frame(1.0f / 60);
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
  state.counters["stored"] = a.storage->FishCount() - storedBefore;
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_WorkersFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
}  // namespace tp
