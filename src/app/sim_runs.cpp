/*
 * Plays one balance run per consecutive seed in forked children, then merges the reports they
 * leave on disk. runSimBatch drives it: it makes one folder per seed, has runAll keep a limited
 * number of children going, and parses each state file into a SimReport. Parent and child exchange
 * nothing but files and an exit code, so a child that crashes cannot take the batch down with it.
 * batchReport and medianRun work on the same reports and both group milestones through
 * milestonesAcross, so the JSON and the plot agree on which milestones are the same.
 */
#include "app/sim_runs.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "app/sim_plot.h"

namespace tp {

namespace fs = std::filesystem;

namespace {

// Takes its list by value because it sorts it; callers keep their own order. An even count
// averages the two middle values: 9, 2, 4, 3 sorts to 2, 3, 4, 9 and gives 3.5.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// An empty list gives null rather than zeros, so "never happened" stays distinct from "happened at
// minute 0". Figures keep three decimals: 2.71828 becomes 2718.28, rounds to 2718 and comes out as
// 2.718.
nlohmann::json spread(const std::vector<double>& v) {
  if (v.empty()) return nullptr;
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  auto round = [](double x) { return std::round(x * 1000) / 1000; };
  return {{"median", round(median(v))}, {"min", round(*lo)}, {"max", round(*hi)}};
}

// One milestone across runs: the first catch is one whatever it caught.
std::string identity(const SimMilestone& m) {
  if (m.kind == "first_catch") return m.kind;
  // Levels are told apart by value, so 3 and 4 are two milestones; other kinds go by kind and
  // name, and a differing value does not split them.
  if (m.kind == "level") return fmt::format("level {}", m.value);
  return m.kind + " " + m.name;
}

// minutes holds at least one entry, because an Across is only created together with a time to add.
// Its size is the number of runs that reached the milestone.
struct Across {
  SimMilestone first;           // as the first run that reached it has it
  std::vector<double> minutes;  // when, in each run that reached it
};

// Every milestone of any run, in the order of their median times.
std::vector<Across> milestonesAcross(const std::vector<SimReport>& runs) {
  std::map<std::string, Across> byId;
  for (const SimReport& r : runs) {
    std::map<std::string, bool> seen;  // a run counts once per milestone
    for (const SimMilestone& m : r.milestones) {
      const std::string id = identity(m);
      // If a run lists the same milestone twice, the entry that comes first in its report gives
      // the time.
      if (seen[id]) continue;
      seen[id] = true;
      // try_emplace leaves an existing entry alone, so later runs add their minute without
      // replacing the first run's milestone.
      auto [it, fresh] = byId.try_emplace(id, Across{.first = m, .minutes = {}});
      it->second.minutes.push_back(m.t / 60);
    }
  }
  std::vector<Across> out;
  for (auto& [id, a] : byId) out.push_back(std::move(a));
  // The map hands the milestones over sorted by identity and the sort is stable, so equal medians
  // always come out in the same order.
  std::stable_sort(out.begin(), out.end(),
                   [](const Across& a, const Across& b) { return median(a.minutes) < median(b.minutes); });
  return out;
}

// The pace figures a batch compares, read from a pace's JSON.
constexpr const char* kFigures[] = {"longest_gap_minutes",
                                    "spent_ratio",
                                    "idle_rich_minutes",
                                    "earned_per_minute",
                                    "spent_per_minute",
                                    "earned",
                                    "spent",
                                    "purchases"};

nlohmann::json figuresAcross(const std::vector<nlohmann::json>& paces) {
  nlohmann::json out = nlohmann::json::object();
  for (const char* f : kFigures) {
    std::vector<double> v;
    // at() throws when a key is absent, so each name in kFigures must be one that SimPace::toJson
    // writes.
    for (const nlohmann::json& p : paces) v.push_back(p.at(f).get<double>());
    out[f] = spread(v);
  }
  return out;
}

nlohmann::json worldsAcross(const std::vector<SimReport>& runs) {
  // Holds pointers into `runs`, which outlives this map. The ordered key makes the worlds come out
  // by ascending scene number.
  std::map<int, std::vector<const SimPace*>> byScene;
  for (const SimReport& r : runs)
    for (const SimPace& w : r.worlds) byScene[w.scene].push_back(&w);
  nlohmann::json out = nlohmann::json::array();
  for (const auto& [scene, list] : byScene) {
    std::vector<nlohmann::json> paces;
    std::vector<double> completed;
    for (const SimPace* w : list) {
      // A world's figures are worked out over its own time, where batchReport passes the whole
      // run's elapsed time.
      paces.push_back(w->toJson(w->time));
      // A negative completedAt means the world was not completed. If no run completed it,
      // completed_in is 0 and completed_minute is null.
      if (w->completedAt >= 0) completed.push_back(w->completedAt / 60);
    }
    nlohmann::json j = figuresAcross(paces);
    j["scene"] = scene;
    j["name"] = list.front()->name;
    j["played_in"] = list.size();
    j["completed_in"] = completed.size();
    j["completed_minute"] = spread(completed);
    out.push_back(std::move(j));
  }
  return out;
}

// The folder and the log of seed `seed`'s run under the batch's folder.
fs::path runDir(const fs::path& root, uint64_t seed) {
  return root / fmt::format("seed-{}", seed);
}
fs::path runLog(const fs::path& root, uint64_t seed) {
  return root / fmt::format("seed-{}.log", seed);
}

// One run in a child process of its own, its output into its log. Forked before the game starts
// anything, so the child begins as clean as a new process. -1 when the fork failed.
pid_t startRun(const RunOptions& run, const SimOptions& sim, const fs::path& root, uint64_t seed) {
  // Text still in the stdio buffers would be copied into the child and printed a second time, so
  // both are emptied before the fork.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  // The parent leaves here with the child's pid or -1. Everything below runs in the child, which
  // must end in _exit and never return into the batch loop.
  if (pid != 0) return pid;
  // O_TRUNC starts the log afresh when a later batch uses the same folder. If the log cannot be
  // opened, the child goes on writing to the parent's output.
  const int log = ::open(runLog(root, seed).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (log >= 0) {
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::close(log);
  }
  RunOptions r = run;
  r.seed = seed;
  r.dataDir = runDir(root, seed);
  SimOptions s = sim;
  // The child plays a single seed. The report and plot paths belong to the batch, and all children
  // would otherwise be given the same two files.
  s.runs = 1;
  s.report.clear();
  s.plot.clear();
  // Stays 1 when runSim throws, so an exception is reported to the parent as an internal failure.
  int code = 1;
  try {
    code = runSim(r, s);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "internal failure: %s\n", e.what());
  }
  // _exit does not flush stdio or run the exit handlers inherited from the parent, so the last log
  // lines have to be written out here.
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(code);
}

std::string lastLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

// Runs every seed, at most `parallel` at once; the exit code of each, in seed order.
std::vector<int> runAll(const RunOptions& run, const SimOptions& sim, const fs::path& root,
                        unsigned parallel) {
  const auto n = static_cast<size_t>(sim.runs);
  // Starts at 1 so that a seed whose fork failed counts as failed without further handling.
  std::vector<int> codes(n, 1);
  std::map<pid_t, size_t> running;
  size_t next = 0;
  while (next < n || !running.empty()) {
    while (next < n && running.size() < parallel) {
      const pid_t pid = startRun(run, sim, root, run.seed + next);
      if (pid < 0) {
        std::fprintf(stderr, "sim: cannot start the run of seed %llu\n",
                     static_cast<unsigned long long>(run.seed + next));
      } else {
        running[pid] = next;
      }
      ++next;
    }
    // Reached when the last forks failed and no child is left. `next` is then at n, so the outer
    // loop ends instead of waiting for nobody.
    if (running.empty()) continue;
    int status = 0;
    // Waits for whichever child ends first, so its place is refilled at once. Progress lines
    // therefore appear in finishing order, while codes[i] stays in seed order.
    const pid_t done = ::waitpid(-1, &status, 0);
    auto it = running.find(done);
    if (it == running.end()) continue;
    const size_t i = it->second;
    running.erase(it);
    // A child killed by a signal has no exit status of its own and counts as 1.
    codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    std::printf("seed %llu (exit %d): %s\n", static_cast<unsigned long long>(run.seed + i), codes[i],
                lastLine(runLog(root, run.seed + i)).c_str());
    std::fflush(stdout);
  }
  return codes;
}

bool writeFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing before the check brings out errors that only show when the buffered text reaches the
  // disk.
  out.close();
  if (!out) spdlog::error("sim: cannot write {}; check the folder exists and is writable", file.string());
  return static_cast<bool>(out);
}

// Severity is the search order, not the size of the number: 0, 3, 2 gives 2. A code outside 0 to 3
// counts as 1, so 0, 7 gives 1.
int worst(const std::vector<int>& codes) {
  for (int c : {1, 2, 3})
    if (std::find(codes.begin(), codes.end(), c) != codes.end()) return c;
  return std::all_of(codes.begin(), codes.end(), [](int c) { return c == 0; }) ? 0 : 1;
}

// Needs a batch built from at least one report: with none, the pace figures are null and
// get<double> would throw.
void printSummary(const nlohmann::json& batch) {
  std::printf("median over %d runs (lowest-highest):\n", batch["runs"].get<int>());
  for (const nlohmann::json& m : batch["milestones"])
    std::printf("  %-28s %6.1f min (%.1f-%.1f) in %d run(s)\n", m["milestone"].get<std::string>().c_str(),
                m["minute"]["median"].get<double>(), m["minute"]["min"].get<double>(),
                m["minute"]["max"].get<double>(), m["reached_in"].get<int>());
  const nlohmann::json& p = batch["pace"];
  std::printf(
      "  longest gap %.1f min (%.1f-%.1f), spent/earned %.3f (%.3f-%.3f), idle-rich %.1f min (%.1f-%.1f)\n",
      p["longest_gap_minutes"]["median"].get<double>(), p["longest_gap_minutes"]["min"].get<double>(),
      p["longest_gap_minutes"]["max"].get<double>(), p["spent_ratio"]["median"].get<double>(),
      p["spent_ratio"]["min"].get<double>(), p["spent_ratio"]["max"].get<double>(),
      p["idle_rich_minutes"]["median"].get<double>(), p["idle_rich_minutes"]["min"].get<double>(),
      p["idle_rich_minutes"]["max"].get<double>());
}

}  // namespace

nlohmann::json batchReport(const std::vector<SimReport>& runs, const std::vector<int>& codes,
                           uint64_t firstSeed) {
  nlohmann::json seeds = nlohmann::json::array(), each = nlohmann::json::array(),
                 milestones = nlohmann::json::array();
  std::vector<nlohmann::json> paces;
  for (size_t i = 0; i < runs.size(); ++i) {
    seeds.push_back(firstSeed + i);
    each.push_back(runs[i].toJson());
    paces.push_back(runs[i].pace.toJson(runs[i].elapsed));
  }
  for (const Across& a : milestonesAcross(runs)) {
    nlohmann::json j = {{"milestone", identity(a.first)},
                        {"kind", a.first.kind},
                        {"reached_in", a.minutes.size()},
                        {"minute", spread(a.minutes)}};
    // What was caught first may differ between runs, so a first catch carries no name here.
    if (a.first.kind != "first_catch" && !a.first.name.empty()) j["name"] = a.first.name;
    if (a.first.kind == "level") j["level"] = a.first.value;
    if (a.first.kind == "area_paid") j["price"] = a.first.value;
    milestones.push_back(std::move(j));
  }
  return {{"runs", runs.size()},
          {"seeds", seeds},
          {"codes", codes},
          {"milestones", milestones},
          {"pace", figuresAcross(paces)},
          {"worlds", worldsAcross(runs)},
          {"per_run", each}};
}

SimReport medianRun(const std::vector<SimReport>& runs) {
  SimReport m;
  if (runs.empty()) return m;
  m.seed = runs.front().seed;
  m.dt = runs.front().dt;
  m.runs = static_cast<int>(runs.size());
  m.result = "median";
  size_t minutes = 0;
  std::vector<double> elapsed;
  for (const SimReport& r : runs) {
    // The median series is as long as the longest run's.
    minutes = std::max(minutes, r.series.size());
    elapsed.push_back(r.elapsed);
  }
  // To match that series, the elapsed time is also the longest one, not the median.
  m.elapsed = *std::max_element(elapsed.begin(), elapsed.end());
  for (size_t i = 0; i < minutes; ++i) {
    // Runs that ended earlier drop out of later samples: with 10, 12 and 12 samples, the last two
    // are medians of two runs. At least one run reaches each index, so these lists are never
    // empty.
    std::vector<double> t, cash, level;
    for (const SimReport& r : runs)
      if (i < r.series.size()) {
        t.push_back(r.series[i].t);
        cash.push_back(static_cast<double>(r.series[i].cash));
        level.push_back(r.series[i].level);
      }
    // A median between two levels is rounded down, so levels 3 and 4 give 3, not a level half the
    // runs had yet to reach. The zeroed fields are not medians and carry no data.
    m.series.push_back({.t = median(t),
                        .level = static_cast<int>(std::floor(median(level))),
                        .cash = std::llround(median(cash)),
                        .spent = 0,
                        .aquariums = 0,
                        .fishInTanks = 0,
                        .fishCaught = 0,
                        .customersPaid = 0,
                        .storages = {}});
  }
  // The test doubles the count to avoid integer division: of 5 runs 3 must have reached the
  // milestone, of 4 runs 2 are enough.
  for (const Across& a : milestonesAcross(runs))
    if (2 * a.minutes.size() >= runs.size()) {
      SimMilestone x = a.first;
      // Across counts in minutes, SimMilestone in seconds.
      x.t = median(a.minutes) * 60;
      if (x.kind == "first_catch") x.name.clear();
      m.milestones.push_back(std::move(x));
    }
  std::stable_sort(m.milestones.begin(), m.milestones.end(),
                   [](const auto& a, const auto& b) { return a.t < b.t; });
  return m;
}

int runSimBatch(const RunOptions& run, const SimOptions& sim) {
  const bool temporary = run.dataDir.empty();
  fs::path root = run.dataDir;
  if (temporary) {
    // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
    // folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "tidepool-sims-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::fprintf(stderr, "sim: cannot make a temporary folder in %s\n", fs::temp_directory_path().c_str());
      return 2;
    }
    root = pattern;
  }
  std::error_code ec;
  for (int i = 0; i < sim.runs; ++i)
    fs::create_directories(runDir(root, run.seed + static_cast<uint64_t>(i)), ec);
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 16 cores with 5
  // runs give 5. The upper bound must not be below 1, so sim.runs has to be at least 1.
  const unsigned parallel =
      std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(sim.runs));
  std::printf("%d balance runs, seeds %llu-%llu, %u at once; logs in %s\n", sim.runs,
              static_cast<unsigned long long>(run.seed),
              static_cast<unsigned long long>(run.seed + sim.runs - 1), parallel,
              temporary ? "a temporary folder" : root.c_str());
  std::vector<int> codes = runAll(run, sim, root, parallel);

  std::vector<SimReport> reports;
  for (int i = 0; i < sim.runs; ++i) {
    const fs::path file = runDir(root, run.seed + static_cast<uint64_t>(i)) / kSimStateFile;
    std::string error;
    std::optional<SimReport> r;
    try {
      std::ifstream in(file);
      // A missing or broken file makes parse throw, which is caught below; readable JSON that is
      // not a valid report gives an empty result and fills `error`.
      r = SimReport::fromJson(nlohmann::json::parse(in), &error);
    } catch (const nlohmann::json::exception& e) {
      error = e.what();
    }
    if (!r) {
      std::fprintf(stderr, "sim: the run of seed %llu left no report (%s): see its log\n",
                   static_cast<unsigned long long>(run.seed + i), error.c_str());
      // A run that claims success but left no readable report counts as failed; a code that
      // already tells of a failure is kept.
      if (codes[static_cast<size_t>(i)] == 0) codes[static_cast<size_t>(i)] = 1;
      continue;
    }
    reports.push_back(std::move(*r));
  }
  int code = worst(codes);
  if (!reports.empty()) {
    const nlohmann::json batch = batchReport(reports, codes, run.seed);
    printSummary(batch);
    // `code == 0` is tested last so that the file is written even after a failed run; a failed
    // write only turns 0 into 1 and never hides a run's own code.
    if (!sim.report.empty() && !writeFile(sim.report, batch.dump(1) + "\n") && code == 0) code = 1;
    const std::string title = fmt::format("Balance runs: median of {} (seeds {}-{}) bold, each run faint",
                                          reports.size(), run.seed, run.seed + sim.runs - 1);
    if (!sim.plot.empty() && !writeFile(sim.plot, plotSvg(medianRun(reports), reports, title)) && code == 0)
      code = 1;
  }
  // Comes after the reports are read, and only for a folder made here; a folder the caller named
  // is kept.
  if (temporary) fs::remove_all(root, ec);
  return code;
}

}  // namespace tp
