// Sunny Bay as the balance run plays it, through the same AppSession the game runs headless: the
// autopilot plays from a fresh save for ten simulated minutes (36,000 frames of 1/60 s), by which
// time it has bought the first tanks, buyers queue at the till and the sea is fished; every heap
// allocation of the last nine minutes is counted (the first minute warms pools and lists). Each
// iteration is then one more frame of that busy world, the busiest Sunny Bay gets headless.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "autoplay_session.h"
#include "support/alloc_counter.h"
#include "support/shared_fixture.h"

namespace tp {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr long kWarmFrames = 3600;      // one simulated minute
constexpr long kCountedFrames = 32400;  // the other nine

struct AutoplayRun : bench::AutoplaySession {
  bool warm = false;  // the first run has played the ten minutes
  double allocsPerFrame = 0;
  uint64_t countedAllocs = 0;

  AutoplayRun() : AutoplaySession(1) {}
};

void BM_SunnyBayAutoplayFrame(benchmark::State& state) {
  AutoplayRun& run = bench::sharedFixture<AutoplayRun>();
  if (!run.warm) {
    for (long i = 0; i < kWarmFrames; ++i) run.session->frame(kDt);
    const uint64_t before = bench::allocationCount();
    {
      bench::AllocationTrace trace;
      for (long i = 0; i < kCountedFrames; ++i) run.session->frame(kDt);
    }
    run.countedAllocs = bench::allocationCount() - before;
    run.allocsPerFrame = static_cast<double>(run.countedAllocs) / kCountedFrames;
    std::fprintf(
        stderr,
        "autoplay: %llu allocations in %ld frames after a minute's warm-up (%.3f a frame), %zu objects\n",
        static_cast<unsigned long long>(run.countedAllocs), kCountedFrames, run.allocsPerFrame,
        run.session->world().objects().size());
    run.warm = true;
  }
  uint64_t allocs = 0;
  bench::AllocationTrace trace;
  for (auto _ : state) {
    const uint64_t before = bench::allocationCount();
    run.session->frame(kDt);
    allocs += bench::allocationCount() - before;
  }
  state.counters["objects"] = static_cast<double>(run.session->world().objects().size());
  state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["allocs/frame_9min"] = run.allocsPerFrame;
}
BENCHMARK(BM_SunnyBayAutoplayFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
}  // namespace tp
