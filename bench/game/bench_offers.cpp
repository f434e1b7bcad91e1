// A frame of Sunny Bay with two boosts running (double money and the bike) and the full-screen
// offer popup open over play: the boost timers and bars, the popup's availability check each frame
// and the advert zones' own checks, on the real scene. The player stands (no autopilot), customers
// come and go. Counters: allocations per frame (steady frames must show zero), and those of the
// same game before the boosts and the popup, for comparison.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/app_session.h"
#include "autoplay_session.h"
#include "economy/ad_watch_request.h"
#include "economy/menu_btn_kinds.h"
#include "platform/scene/world.h"
#include "support/alloc_counter.h"
#include "support/shared_fixture.h"

namespace tp {
namespace {

struct BoostedGame {
  bench::AutoplaySession game;  // nobody plays it: the player stands
  std::unique_ptr<AppSession>& session = game.session;
  double baseline = 0;  ///< allocations per frame of the game before the boosts and the popup

  BoostedGame()
      : game([] {
          RunOptions o;
          o.seed = 1;
          o.logLevel = "warn";
          o.ads = "none";  // the popup stays up: no advert ends it
          return o;
        }()) {
    play(600);
    // The same game without boosts or popup, for comparison: its own allocations per frame.
    const uint64_t before = bench::allocationCount();
    play(3000);
    baseline = static_cast<double>(bench::allocationCount() - before) / 3000;
    World& w = session->world();
    for (MenuBtn* b : w.findComponents<MenuBtn>()) {
      if (!dynamic_cast<MenuBtn_DoubleIncome*>(b) && !dynamic_cast<MenuBtn_Bike*>(b)) continue;
      b->BoostDuration = 1e6f;  // runs through the whole benchmark
      b->AdCallBack(true);
    }
    if (ADWatchRequest* popup = ADWatchRequest::Instance(true))
      popup->Activate(true, "Frenzy", 1000, nullptr, false);
    play(600);  // warm: every list has grown to its size
  }
  void play(int frames) {
    for (int i = 0; i < frames; ++i) session->frame(1.0f / 60);
  }
};

void BM_FrameTwoBoostsAndThePopup(benchmark::State& state) {
  BoostedGame& g = bench::sharedFixture<BoostedGame>();
  const ADWatchRequest* popup = ADWatchRequest::Instance(true);
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = bench::allocationCount();
    g.session->world().frame(1.0f / 60);
    allocs += bench::allocationCount() - before;
  }
  state.counters["boosts"] = MenuBtn::Running();
  state.counters["popup_open"] = popup && popup->IsActive() ? 1 : 0;
  state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["allocs/frame_without"] = g.baseline;
}
BENCHMARK(BM_FrameTwoBoostsAndThePopup)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace
}  // namespace tp
