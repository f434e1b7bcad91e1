// One frame of Sunny Bay's promenade at full trade, on the real scene and templates: all four
// tanks bought and full (40 fish swimming), 30 buyers (20 strolling from tank to tank and watching,
// 10 standing in the till's queue), 60 notes on the cash stack and 20 notes flying back and forth
// over the promenade. The player stays on the beach, so nobody pays and nothing is collected: once
// the buyers have reached their places every frame is a steady-state frame.
#include <benchmark/benchmark.h>

#include "promenade_fixture.h"
#include "support/alloc_counter.h"
#include "support/shared_fixture.h"

namespace tp {
namespace {

void BM_PromenadeFrame(benchmark::State& state) {
  bench::Promenade& p = bench::sharedFixture<bench::Promenade>();
  p.warmUp();
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = bench::allocationCount();
    p.w->frame(1.0f / 60);
    allocs += bench::allocationCount() - before;
    ++frames;
  }
  int fish = 0;
  for (Aquarium* a : p.w->findComponents<Aquarium>()) fish += a->FishCount();
  state.counters["fish"] = fish;
  state.counters["buyers"] = static_cast<double>(p.w->findComponents<Customer_Buyer>().size());
  state.counters["notes"] = static_cast<double>(p.w->findComponents<Cash>().size());
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_PromenadeFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
}  // namespace tp
