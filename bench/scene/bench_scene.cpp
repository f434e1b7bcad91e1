// The engine core under load: the frame loop over many ticking components, pending scheduled
// calls and suspended routines, and loading a large scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"
#include "support/alloc_counter.h"

namespace tp {
namespace {

struct Spinner : Component {
  float angle = 0;
  static void describe(Schema<Spinner>& s) { s.field("angle", &Spinner::angle); }
  void tick() override { angle += 1.0f; }
};

// At a step of 1/60, a wait of a million seconds lasts about 60 million frames, so the calls and
// routines stay pending while the frame loop is timed.
struct Sleeper : Component {
  void Wake() {}
  TimedRoutine nap() {
    for (;;) co_await seconds(1e6f);
  }
};

WorldConfig config() {
  return WorldConfig{.assetsDir = TP_ASSETS_DIR};
}

void BM_FrameTenThousandTickingComponents(benchmark::State& state) {
  World w(config());
  for (int i = 0; i < 10000; ++i) w.createObject("o")->addComponent<Spinner>();
  for (int i = 0; i < 3; ++i) w.frame(1.0f / 60);  // starts, warm caches
  // Read after the warm-up frames, so that building the objects and their first frames stay out of
  // the count; the difference is later divided by the iterations run.
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) w.frame(1.0f / 60);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                                                      static_cast<double>(state.iterations()));
  // The flags multiply 10000 by the iterations, divide by the time, then invert, which gives
  // seconds per component: a 50 microsecond frame yields 5e-9, printed as 5n. The 10000 must match
  // the number of objects created above.
  state.counters["ns/component"] = benchmark::Counter(
      10000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameTenThousandTickingComponents)->Unit(benchmark::kMicrosecond);

void BM_FrameWithPendingCallsAndSuspendedRoutines(benchmark::State& state) {
  World w(config());
  for (int i = 0; i < 10000; ++i) {
    auto* s = w.createObject("o")->addComponent<Sleeper>();
    s->invoke(&Sleeper::Wake, 1e6f);
    s->startRoutine(s->nap());
  }
  for (int i = 0; i < 3; ++i) w.frame(1.0f / 60);
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) w.frame(1.0f / 60);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                                                      static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWithPendingCallsAndSuspendedRoutines)->Unit(benchmark::kMicrosecond);

// The costly kind of waiting: every routine resumes every frame.
void BM_FrameTenThousandRoutinesResumingEachFrame(benchmark::State& state) {
  struct Looper : Component {
    int n = 0;
    TimedRoutine loop() {
      for (;;) {
        // One increment per resume keeps the body tiny, so the figure is nearly all resuming and
        // suspending. The loop has no exit, so the number of live routines does not shrink during
        // the run.
        ++n;
        co_await nextFrame();
      }
    }
  };
  World w(config());
  for (int i = 0; i < 10000; ++i) {
    auto* l = w.createObject("o")->addComponent<Looper>();
    l->startRoutine(l->loop());
  }
  for (int i = 0; i < 3; ++i) w.frame(1.0f / 60);
  const uint64_t before = bench::allocationCount();
  for (auto _ : state) w.frame(1.0f / 60);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                                                      static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameTenThousandRoutinesResumingEachFrame)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  // With no objects, this gives the fixed cost of a frame, to hold against the loaded cases.
  World w(config());
  for (auto _ : state) w.frame(1.0f / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneOfTwoThousandObjects(benchmark::State& state) {
  // The file names its component type by string, so the name has to be registered before the load.
  TypeRegistry::global().add<Spinner>("Spinner");
  nlohmann::json objects = nlohmann::json::array();
  for (int i = 0; i < 2000; ++i) {
    // Objects stand in rows of 50: i = 123 gives position {23, 0, 2}. The extra brace level around
    // components and children makes each an array holding one object. With a child apiece, the
    // file describes 4000 objects.
    objects.push_back({{"id", "O" + std::to_string(i)},
                       {"position", {i % 50, 0, i / 50}},
                       {"rotation", {0, i % 360, 0}},
                       {"tag", "Ground"},
                       {"components", {{{"type", "Spinner"}, {"angle", i}}}},
                       {"children", {{{"name", "Child"}, {"position", {0, 1, 0}}}}}});
  }
  const auto file = std::filesystem::temp_directory_path() / "tp_bench_2000.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded.
  std::ofstream(file) << nlohmann::json{{"scene", 50}, {"name", "Big"}, {"objects", objects}}.dump();
  World w(config());
  for (auto _ : state) {
    std::string error;
    if (!w.loadSceneFile(file, &error)) state.SkipWithError(error.c_str());
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_LoadSceneOfTwoThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tp
