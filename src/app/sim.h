#pragma once
// The balance run, `tidepool sim`: the game headless with the autopilot playing, for a number of
// simulated minutes, on a fresh data folder (a temporary one, removed afterwards) or a given one.
// Every simulated minute it prints one progress line; at the end it writes the report (JSON) and
// the plot (SVG) when asked. On a given folder it also keeps its report in the folder
// (sim_report.json), so a second run there — after a kill or a finished run — carries on from the
// game's last save with the time and the milestones it had.
//
// Soft-locks: when nothing progresses for five simulated minutes (no catch, no cash earned or
// paid, no level, no fish moved into or out of a tank, no buyer served) the run prints "stuck"
// with what the autopilot was trying to do, writes the report and exits with status 3. A run asked
// for a longest gap (--max-gap) also exits 3 when nothing has been bought for that long, saying
// what the cheapest thing not bought is and why it was not.
//
// A batch (--runs N) plays N runs with seeds S…S+N−1 side by side (sim_runs.h).

#include <filesystem>

#include "app/app_session.h"

namespace tp {

struct SimOptions {
  double minutes = 10;           ///< simulated minutes to run, > 0
  std::filesystem::path report;  ///< the report JSON; empty writes none (but the folder's own)
  std::filesystem::path plot;    ///< the plot SVG; empty draws none
  double stuckAfter = 300;       ///< simulated seconds without progress that count as stuck
  double maxGap = 0;             ///< simulated minutes without a purchase that fail the run; 0: none
  int runs = 1;                  ///< runs in a batch, seeds from the run's seed up
};

/// Exit codes: 0 the minutes ran, 3 stuck or a purchase gap over --max-gap, 2 the run cannot
/// start (bad options, files), 1 the final save or a report file failed. A batch runs runSimBatch.
int runSim(RunOptions run, const SimOptions& sim);

/// The resume file a balance run keeps in its data folder.
inline constexpr const char* kSimStateFile = "sim_report.json";

}  // namespace tp
