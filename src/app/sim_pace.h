#pragma once
// The pacing half of a balance run's report: per world and over the whole run, the cash earned and
// spent, how long the player went without a purchase, when the world had nothing left to buy, and
// the idle-rich time — seconds in which the player held at least the price of the cheapest
// purchase on show and bought nothing (the walk to it counts too: a few seconds per purchase).
//
// PaceWatch fills it from one look a second; nothingToBuy says, when a gap grows long, what the
// cheapest thing not bought is and why it was not bought. Both only read what they are given.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autopilot_world.h"
#include "app/sim_gaps.h"

namespace tp {

/// What one world, or the whole run, did with its money.
struct SimPace {
  int scene = -1;           ///< the world's scene number; -1 for the whole run
  std::string name;         ///< the world's name; "" for the whole run
  double time = 0;          ///< simulated seconds played there
  int64_t earned = 0;       ///< cash earned there (sales, pick-ups, rewards)
  int64_t spent = 0;        ///< cash spent there
  double idleRich = 0;      ///< seconds holding the cheapest price on show without buying
  double completedAt = -1;  ///< run time (s) when nothing was left to buy; -1 while something is
  /// The purchases: on the world's own clock (`time`) for a world, on the run's clock overall.
  PurchaseGaps gaps;

  /// `now` is the clock the gaps run on: `time` for a world, the run's elapsed time overall.
  nlohmann::json toJson(double now) const;
  static SimPace fromJson(const nlohmann::json& j);
};

/// The world as one look of the balance run sees it.
struct PaceLook {
  double t = 0;   ///< run time, simulated seconds
  double dt = 0;  ///< seconds since the previous look
  int scene = 0;
  std::string world;      ///< the scene's name
  int64_t cash = 0;       ///< held now
  int64_t spent = 0;      ///< spent so far this run (any clock: only its rises count)
  bool purchase = false;  ///< something was bought since the previous look
  const std::vector<autopilot_world::AreaView>* areas = nullptr;  ///< what the world sells
};

class PaceWatch {
 public:
  PaceWatch(SimPace& overall, std::vector<SimPace>& worlds) : overall_(overall), worlds_(worlds) {}
  void look(const PaceLook& l);

 private:
  SimPace* world(const PaceLook& l);

  SimPace& overall_;
  std::vector<SimPace>& worlds_;
  bool first_ = true;
  int scene_ = -1;
  int64_t wealth_ = 0, spent_ = 0;  // cash held + spent, and spent, at the previous look
  int prevWorld_ = -1;              // index in worlds_ of the previous look's world; -1 for none
};

/// The cheapest purchase on show (what is left to pay on it); -1 when none is.
int64_t cheapestOnShow(const std::vector<autopilot_world::AreaView>& areas);
/// Why nothing was bought: the cheapest thing on show and what it costs against the cash held, or
/// the cheapest hidden one and what would show it, or that the world has nothing left to sell.
/// `cheapestUpgrade`: the cheapest upgrade on show (-1 when none is); `hasUpgrades`: the world has
/// an upgrade shop (so with none on show, they are all maxed).
std::string nothingToBuy(const std::vector<autopilot_world::AreaView>& areas, int64_t cash,
                         const std::string& world, int64_t cheapestUpgrade = -1, bool hasUpgrades = false);

}  // namespace tp
