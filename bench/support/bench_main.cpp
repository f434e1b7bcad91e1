// The main of every benchmark binary: the engine's log lines go to standard error (standard output
// carries the results, JSON with --benchmark_format=json), and shared fixtures are torn down
// before the program exits.
#include <benchmark/benchmark.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "support/shared_fixture.h"

namespace tp::bench {

std::unique_ptr<fixture_detail::Holder>& fixture_detail::live() {
  static std::unique_ptr<Holder> holder;
  return holder;
}

void teardownFixture() {
  fixture_detail::live().reset();
}

}  // namespace tp::bench

int main(int argc, char** argv) {
  spdlog::set_default_logger(spdlog::stderr_color_mt("bench"));
  spdlog::set_pattern("[%l] %v");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  tp::bench::teardownFixture();
  benchmark::Shutdown();
  return 0;
}
