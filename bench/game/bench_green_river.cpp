// Green River (world 3) in two figures.
//
// BM_GreenRiverLoad: loading the scene whole, on the real assets with every game system installed,
// as a player at fishing level 12 arrives there: its objects and templates, the fish of the river
// and the lake, the nav mesh (built once and then read from the cache folder, as every later visit
// does).
//
// BM_GreenRiverAutoplayFrame: the world as the balance run plays it, through the same AppSession
// the game runs headless. The save is a player who has just left Coral Reef for Green River
// (fishing level 12, 2,500 cash); the autopilot plays ten simulated minutes, by which time it has
// bought the first river tanks, buyers queue at the till and the river is fished. Every heap
// allocation of the last nine of those minutes is counted; each iteration is then one more frame of
// that busy world.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/app_session.h"
#include "autoplay_session.h"
#include "fish/aquarium.h"
#include "fish/fish.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/world.h"
#include "platform/time/random.h"
#include "support/alloc_counter.h"
#include "support/prefs_in_use.h"
#include "support/shared_fixture.h"

namespace tp {
namespace {

constexpr int kGreenRiver = 3;

void BM_GreenRiverLoad(benchmark::State& state) {
  namespace fs = std::filesystem;
  bench::PrefsInUse prefs;  // handed to Prefs while it lives
  Random::seed(3);
  Prefs::setInt("player_Level_", 12);
  registerAllTypes();
  const fs::path cache = fs::temp_directory_path() / ("tidepool-bench-river-" + std::to_string(::getpid()));
  {
    World w(WorldConfig{.assetsDir = TP_ASSETS_DIR});
    RunOptions o;
    o.headless = true;
    installAllSystems(w, o, cache);
    for (auto _ : state) {
      if (!w.loadSceneNow(kGreenRiver)) {
        state.SkipWithError("Green River did not load");
        break;
      }
    }
    state.counters["objects"] = static_cast<double>(w.objects().size());
  }
  std::error_code ec;
  fs::remove_all(cache, ec);
}
BENCHMARK(BM_GreenRiverLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

constexpr float kRiverDt = 1.0f / 60;
constexpr long kRiverWarmFrames = 3600;      // one simulated minute
constexpr long kRiverCountedFrames = 32400;  // the other nine

struct RiverRun : bench::AutoplaySession {
  bool warm = false;  // the first run has played the ten minutes
  double allocsPerFrame = 0;

  RiverRun()
      : AutoplaySession(
            [] {
              RunOptions o;
              o.autoplay = true;
              o.seed = 1;
              return o;
            }(),
            [](PrefStore& s) {
              s.setInt("Level_", kGreenRiver);  // the world the game resumes in
              s.setInt("player_Level_", 12);
              s.setInt("Currency_Cash", 2500);
            }) {}
};

void BM_GreenRiverAutoplayFrame(benchmark::State& state) {
  RiverRun& run = bench::sharedFixture<RiverRun>();
  if (!run.warm) {
    run.allocsPerFrame =
        static_cast<double>(run.playCountingAllocations(kRiverWarmFrames, kRiverCountedFrames, kRiverDt)) /
        kRiverCountedFrames;
    run.warm = true;
  }
  if (run.session->world().sceneNumber() != kGreenRiver) {
    state.SkipWithError("the autopilot left Green River during the warm-up");
    return;
  }
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = bench::allocationCount();
    run.session->frame(kRiverDt);
    allocs += bench::allocationCount() - before;
  }
  World& w = run.session->world();
  int tanks = 0, inTanks = 0;
  for (Aquarium* a : w.findComponents<Aquarium>()) {
    ++tanks;
    inTanks += a->FishCount();
  }
  state.counters["tanks"] = tanks;
  state.counters["fish_in_tanks"] = inTanks;
  state.counters["fish"] = static_cast<double>(w.findComponents<Fish>().size());
  state.counters["objects"] = static_cast<double>(w.objects().size());
  state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["allocs/frame_9min"] = run.allocsPerFrame;
}
BENCHMARK(BM_GreenRiverAutoplayFrame)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
}  // namespace tp
