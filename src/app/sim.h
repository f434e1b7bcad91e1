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
// with what the autopilot was trying to do, writes the report and exits with status 3.

#include <filesystem>

#include "app/app_session.h"

namespace tp {

struct SimOptions {
  double minutes = 10;               ///< simulated minutes to run, > 0
  std::filesystem::path report;      ///< the report JSON; empty writes none (but the folder's own)
  std::filesystem::path plot;        ///< the plot SVG; empty draws none
  double stuckAfter = 300;           ///< simulated seconds without progress that count as stuck
};

/// Exit codes: 0 the minutes ran, 3 stuck, 2 the run cannot start (bad options, files).
int runSim(RunOptions run, const SimOptions& sim);

/// The resume file a balance run keeps in its data folder.
inline constexpr const char* kSimStateFile = "sim_report.json";

}  // namespace tp
