#pragma once
// A batch of balance runs (`tidepool sim --runs N`): N runs with seeds S…S+N−1, each in a process
// of its own on its own data folder (DIR/seed-S under --data-dir, where a later batch carries on,
// else temporary folders removed afterwards), as many at once as the machine has cores. Each
// run's progress goes to seed-S.log beside its folder. The batch report holds, for every milestone
// and every pacing figure, the median and the spread (lowest, highest) over the runs, and every
// run's own report; the plot draws every run faint and the median bold.

#include <nlohmann/json.hpp>

#include <vector>

#include "app/sim.h"
#include "app/sim_report.h"

namespace tp {

/// Exit codes as a single run's, the worst over the runs: 1, then 2, then 3, else 0.
int runSimBatch(const RunOptions& run, const SimOptions& sim);

/// The batch report of `runs` (the reports of seeds `firstSeed` up, in order); `codes` are the
/// runs' exit codes.
nlohmann::json batchReport(const std::vector<SimReport>& runs, const std::vector<int>& codes,
                           uint64_t firstSeed);
/// The median run: per sampled minute the median of every value, each milestone reached by at
/// least half the runs at its median time.
SimReport medianRun(const std::vector<SimReport>& runs);

}  // namespace tp
