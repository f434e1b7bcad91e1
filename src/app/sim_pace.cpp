/*
 * Adds up time, money and purchase gaps from successive looks at the game, for the whole run and
 * for each scene seen with areas. Each look is compared with the one before, so looks must arrive
 * in time order and carry spending as a running total. The sums go to JSON and back for a resumed
 * run, and a separate helper puts into words why nothing was bought.
 */
#include "app/sim_pace.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tp {

namespace {

double secondsOut(double t) {
  return std::round(t * 1000) / 1000;
}
double minutesOut(double t) {
  return std::round(t / 60 * 100) / 100;
}

nlohmann::json gapJson(const PurchaseGaps::Gap& g) {
  return {{"from", secondsOut(g.from)}, {"to", secondsOut(g.to)}};
}
PurchaseGaps::Gap gapOf(const nlohmann::json& j) {
  return {.from = j.at("from").get<double>(), .to = j.at("to").get<double>()};
}

bool done(const autopilot_world::AreaView& a) {
  return a.left <= 0;
}

}  // namespace

// `now` must be on the clock the gaps were recorded with: run time for the whole run, time spent
// in the scene for a world. With no time passed the rates are 0; 300 earned in 90 s gives 200 a
// minute.
nlohmann::json SimPace::toJson(double now) const {
  const double perMinute = time > 0 ? 60 / time : 0;
  const PurchaseGaps::Gap longest = gaps.longest(now);
  nlohmann::json j;
  if (scene >= 0) {
    j["scene"] = scene;
    j["name"] = name;
  }
  j["time"] = secondsOut(time);
  j["minutes"] = minutesOut(time);
  j["earned"] = earned;
  j["spent"] = spent;
  j["earned_per_minute"] = std::round(static_cast<double>(earned) * perMinute * 10) / 10;
  j["spent_per_minute"] = std::round(static_cast<double>(spent) * perMinute * 10) / 10;
  j["spent_ratio"] =
      earned > 0 ? std::round(static_cast<double>(spent) / static_cast<double>(earned) * 1000) / 1000 : 0.0;
  j["purchases"] = gaps.purchases();
  j["last_purchase"] = secondsOut(gaps.lastPurchase());
  j["longest_gap"] = gapJson(longest);
  j["longest_gap_minutes"] = minutesOut(longest.length());
  // Stored apart from the longest gap, which may still be open at `now`; a resumed run restores
  // this one and lets its open gap keep growing.
  j["longest_closed_gap"] = gapJson(gaps.longestClosed());
  nlohmann::json kept = nlohmann::json::array();
  for (const PurchaseGaps::Gap& g : gaps.closedKept()) kept.push_back(gapJson(g));
  j["gaps"] = std::move(kept);
  j["idle_rich"] = secondsOut(idleRich);
  j["idle_rich_minutes"] = minutesOut(idleRich);
  if (completedAt >= 0) {
    j["completed_at"] = secondsOut(completedAt);
    j["completed_minute"] = minutesOut(completedAt);
  }
  return j;
}

// Rates and minute figures are derived, so they are not read back. A missing required key makes
// at() throw; scene and completed_at fall back to -1 for none.
SimPace SimPace::fromJson(const nlohmann::json& j) {
  SimPace p;
  p.scene = j.value("scene", -1);
  p.name = j.value("name", "");
  p.time = j.at("time").get<double>();
  p.earned = j.at("earned").get<int64_t>();
  p.spent = j.at("spent").get<int64_t>();
  p.idleRich = j.at("idle_rich").get<double>();
  p.completedAt = j.value("completed_at", -1.0);
  std::vector<PurchaseGaps::Gap> kept;
  for (const auto& g : j.at("gaps")) kept.push_back(gapOf(g));
  p.gaps = PurchaseGaps(j.at("last_purchase").get<double>(), j.at("purchases").get<int>(),
                        gapOf(j.at("longest_closed_gap")), std::move(kept));
  return p;
}

SimPace* PaceWatch::world(const PaceLook& l) {
  for (SimPace& w : worlds_)
    if (w.scene == l.scene) return &w;
  // a scene that sells nothing (the loading scene, the overworld) is not a world with a pace
  if (!l.areas || l.areas->empty()) return nullptr;
  // Growing the vector can move its elements and leave earlier pointers dangling, so look() keeps
  // an index between calls.
  SimPace& w = worlds_.emplace_back();
  w.scene = l.scene;
  w.name = l.world;
  return &w;
}

void PaceWatch::look(const PaceLook& l) {
  SimPace* w = world(l);
  // Paying moves money from cash to spent and leaves this sum alone: 500 + 0 becomes 300 + 200, so
  // a purchase does not look like a loss.
  const int64_t wealth = l.cash + l.spent;
  // a new scene loads its own cash: only what moves within one scene was earned there
  if (!first_ && l.scene == scene_) {
    const int64_t earned = wealth - wealth_;  // a spending reported late dips, then evens out
    overall_.earned += earned;
    if (w) w->earned += earned;
  }
  int64_t spent = first_ ? 0 : l.spent - spent_;
  // A spending reported only after the scene changed (the events are batched) was made in the
  // scene left: it belongs to that world, where it evens out the dip the payment left in its cash.
  if (!first_ && l.scene != scene_ && spent > 0 && prevWorld_ >= 0) {
    // After a payment of 200 dipped the earnings by 200, adding 200 to both figures evens them
    // out; zeroing spent keeps the new scene from being charged too.
    SimPace& left = worlds_[static_cast<size_t>(prevWorld_)];
    left.spent += spent;
    left.earned += spent;
    overall_.earned += spent;
    overall_.spent += spent;
    spent = 0;
  }
  first_ = false;
  prevWorld_ = w ? static_cast<int>(w - worlds_.data()) : -1;
  scene_ = l.scene;
  wealth_ = wealth;
  spent_ = l.spent;
  overall_.spent += spent;
  overall_.time += l.dt;
  if (l.purchase) overall_.gaps.purchase(l.t);
  const int64_t cheapest = l.areas ? cheapestOnShow(*l.areas) : -1;
  const bool idleRich = !l.purchase && cheapest >= 0 && l.cash >= cheapest;
  if (idleRich) overall_.idleRich += l.dt;
  if (!w) return;
  w->spent += spent;
  w->time += l.dt;
  // This clock stops while the player is elsewhere, so a trip to another scene does not lengthen
  // the gap. The time above must be added first.
  if (l.purchase) w->gaps.purchase(w->time);
  if (idleRich) w->idleRich += l.dt;
  // Set once, in run time rather than this world's own; hidden areas must be paid as well.
  if (w->completedAt < 0 && std::all_of(l.areas->begin(), l.areas->end(), done)) w->completedAt = l.t;
}

// Goes by what is left to pay, not the full price; -1 when no area is open.
int64_t cheapestOnShow(const std::vector<autopilot_world::AreaView>& areas) {
  int64_t best = -1;
  for (const autopilot_world::AreaView& a : areas)
    if (a.open && (best < 0 || a.left < best)) best = a.left;
  return best;
}

// The first reason that fits wins: upgrade, open area, hidden area, all paid, nothing for sale.
// With an upgrade at 250 and an open area wanting 300, the upgrade is named; at equal cost the
// area is.
std::string nothingToBuy(const std::vector<autopilot_world::AreaView>& areas, int64_t cash,
                         const std::string& world, int64_t cheapestUpgrade, bool hasUpgrades) {
  const autopilot_world::AreaView *onShow = nullptr, *hidden = nullptr;
  int paid = 0;
  for (const autopilot_world::AreaView& a : areas) {
    if (done(a)) {
      ++paid;
    } else if (a.open) {
      if (!onShow || a.left < onShow->left) onShow = &a;
    } else if (!hidden || a.left < hidden->left) {
      hidden = &a;
    }
  }
  // an upgrade cheaper than the cheapest area on show is what the player waits for
  if (cheapestUpgrade >= 0 && (!onShow || cheapestUpgrade < onShow->left))
    return cheapestUpgrade > cash
               ? fmt::format("the cheapest upgrade costs {} and the player holds {}", cheapestUpgrade, cash)
               : fmt::format("an upgrade costs {} and the player holds {}, yet the autopilot did not buy it",
                             cheapestUpgrade, cash);
  if (onShow && onShow->left > cash)
    return fmt::format("the cheapest on show, {}, wants {} more and the player holds {}", onShow->name,
                       onShow->left, cash);
  if (onShow)
    return fmt::format("{} wants {} and the player holds {}, yet the autopilot did not buy it", onShow->name,
                       onShow->left, cash);
  if (hidden)
    return hidden->shownBy.empty()
               ? fmt::format("the cheapest left, {} ({}), is hidden and nothing in {} shows it", hidden->name,
                             hidden->left, world)
               : fmt::format("the cheapest left, {} ({}), is hidden until {} is paid", hidden->name,
                             hidden->left, hidden->shownBy);
  if (paid > 0)
    return fmt::format("nothing is left to buy in {}: all {} of its areas are paid{}", world, paid,
                       hasUpgrades ? " and all upgrades maxed" : "");
  return fmt::format("{} has nothing for sale", world);
}

}  // namespace tp
