#pragma once
// SimReport: what a balance run (`tidepool sim`) found — the milestones (first catch, every area
// paid with its time and price, every fishing level reached) and one sample per simulated minute
// (cash, level, fish in tanks, customers served …), and the pace of spending per world and over the
// whole run (sim_pace.h), over every run on the same data folder. The run owns the report; it is
// written as JSON (toJson / fromJson, also the resume file in the data folder) and drawn as a
// hand-written SVG plot (sim_plot.h). Times are simulated seconds since the data folder's first
// run, so a resumed run carries on where the last one stopped.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim_pace.h"

namespace tp {

struct SimMilestone {
  double t = 0;      ///< simulated seconds
  std::string kind;  ///< "first_catch", "area_paid", "level" or "upgrade"
  std::string name;  ///< the fish kind, the area's object name, the upgrade's name; "" for levels
  int value = 0;     ///< area_paid, upgrade: the price; level: the level reached
  int level = 0;     ///< upgrade: the upgrade's level reached
};

struct SimSample {
  double t = 0;           ///< simulated seconds
  int level = 0;          ///< the fishing level
  int64_t cash = 0;       ///< cash held
  int64_t spent = 0;      ///< cash spent so far (areas), over every run
  int aquariums = 0;      ///< aquariums unlocked
  int fishInTanks = 0;    ///< fish swimming in the aquariums
  int fishCaught = 0;     ///< catches so far, over every run
  int customersPaid = 0;  ///< buyers who paid at the till, over every run
  /// Fish waiting in each unlocked storage, by the storage's object name ("NetStorage"); in the
  /// report as "storages": {name: fish}, left out while no storage is open.
  std::vector<std::pair<std::string, int>> storages;
  int collection = 0;  ///< legendary kinds collected so far (the global collection)
};

/// The adverts of the run (every run on the folder), from the advert manager's counts.
struct SimAdverts {
  std::string mode = "none";  ///< the simulated adverts: watch, close or none
  int asked = 0;              ///< rewarded adverts asked for
  int shown = 0;              ///< of them, shown
  int rewarded = 0;           ///< of them, watched to the end
  int interstitials = 0;      ///< interstitials shown
  int64_t cash = 0;           ///< cash gained through adverts (areas granted, the income boost)
  nlohmann::json toJson() const;
  static SimAdverts fromJson(const nlohmann::json& j);
};

/// Special customers and cash props over every run on the folder, from the game's own counts.
struct SimSpecials {
  int served = 0;      ///< special customers whose quest was fulfilled
  int left = 0;        ///< special customers who left unpaid when their stay ran out
  int briefcases = 0;  ///< briefcase rewards taken
  int chests = 0;      ///< chest rewards taken
  nlohmann::json toJson() const;
  static SimSpecials fromJson(const nlohmann::json& j);
};

struct SimReport {
  uint64_t seed = 1;
  float dt = 1.0f / 60;  ///< seconds per frame
  double elapsed = 0;    ///< simulated seconds over every run
  int runs = 0;          ///< runs on this data folder (1 for a fresh one)
  /// "done", "stuck", "gap" (nothing bought for --max-gap minutes) or "running" (did not finish)
  std::string result = "running";
  std::string stuck;          ///< what the autopilot was trying to do when stuck
  std::string gap;            ///< with result "gap": how long, since when, and why nothing was bought
  int stuckCustomers = 0;     ///< most buyers ever stuck at once on their way (should stay 0)
  std::string stuckCustomer;  ///< the first stuck buyer: where and doing what
  std::vector<SimMilestone> milestones;
  std::vector<SimSample> series;  ///< one per simulated minute
  SimPace pace;                   ///< the whole run's spending and purchase gaps
  std::vector<SimPace> worlds;    ///< the same per world, in the order they were first played
  SimAdverts adverts;
  SimSpecials specials;

  bool has(const std::string& kind) const;
  nlohmann::json toJson() const;
  /// Null with a message naming what is wrong for a document that is not a report.
  static std::optional<SimReport> fromJson(const nlohmann::json& doc, std::string* error);
};

}  // namespace tp
