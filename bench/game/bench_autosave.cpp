// The autosave's cost on the game thread, on the real game: Sunny Bay played by the autopilot
// headless, with its store on disk (SqlitePrefStore in a temporary data folder, WAL with
// synchronous=FULL, as the game runs).
//
// - BM_SaveFewChangedKeys: one save broadcast (LevelLoad::CallSave) after a second of play, which
//   changes a few keys (play time, cash, a tank's stock): every component writes its state, the
//   store commits only what changed.
// - BM_AutosavePerFrame/0 and /1: the autosave's share of each frame of play (Autosave::afterFrame
//   after World::frame, saving every 10 s of play and after every purchase), committing on the
//   frame (0, the old way, for comparison) or on the store's writer thread (1, as the game does,
//   headless and in the window).
//   Counters: the mean per frame and the worst single frame, in microseconds, and the saves made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "autoplay_session.h"
#include "core/autosave.h"
#include "core/level_load.h"
#include "platform/prefs/prefs_store.h"
#include "support/shared_fixture.h"

namespace tp {
namespace {

struct PlayedGame : bench::AutoplaySession {
  PlayedGame() : AutoplaySession(7, "warn") {
    for (int i = 0; i < 60 * 20; ++i) session->frame(1.0f / 60);  // into Sunny Bay, the first tank bought
  }
  void play(int frames) {
    for (int i = 0; i < frames; ++i) session->world().frame(1.0f / 60);
  }
};

// one world at a time, torn down by the benchmark main before the engine's statics go
PlayedGame& game() {
  return tp::bench::sharedFixture<PlayedGame>();
}

void BM_SaveFewChangedKeys(benchmark::State& state) {
  PlayedGame& g = game();
  for (auto _ : state) {
    state.PauseTiming();
    g.play(60);
    state.ResumeTiming();
    LevelLoad::CallSave(false);
  }
}

// The same save handed to the store's writer thread: the game thread's part only.
void BM_SaveFewChangedKeysInBackground(benchmark::State& state) {
  PlayedGame& g = game();
  for (auto _ : state) {
    state.PauseTiming();
    g.play(60);
    Prefs::save();  // the previous one is on disk: this one measures the hand-over alone
    state.ResumeTiming();
    LevelLoad::CallSave(false, false);
  }
}
BENCHMARK(BM_SaveFewChangedKeysInBackground)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_SaveFewChangedKeys)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_AutosavePerFrame(benchmark::State& state) {
  PlayedGame& g = game();
  Autosave autosave;
  autosave.setBackground(state.range(0) != 0);
  using Clock = std::chrono::steady_clock;
  double total = 0, worst = 0;
  int64_t frames = 0, saves = 0;
  for (auto _ : state) {
    g.session->world().frame(1.0f / 60);
    const auto start = Clock::now();
    saves += autosave.afterFrame(1.0f / 60) ? 1 : 0;
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    total += us;
    worst = std::max(worst, us);
    ++frames;
  }
  state.counters["autosave_mean_us"] = frames ? total / static_cast<double>(frames) : 0;
  state.counters["autosave_worst_us"] = worst;
  state.counters["saves"] = static_cast<double>(saves);
}
// Ten minutes of play: 60 autosaves at least, plus one per purchase.
BENCHMARK(BM_AutosavePerFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(36000);

}  // namespace
}  // namespace tp
