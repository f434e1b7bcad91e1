#include "app/autopilot_plan.h"

#include <fmt/format.h>

#include <limits>

#include "app/autopilot_legendary.h"
#include "app/autopilot_offers.h"
#include "app/autopilot_screens.h"
#include "app/autopilot_sea.h"
#include "app/autopilot_shop.h"
#include "app/autopilot_specials.h"
#include "app/autopilot_storage.h"
#include "app/autopilot_worlds.h"
#include "platform/scene/scene_object.h"
#include "platform/time/time.h"

namespace tp {

namespace {

const PlanTarget* find(const std::vector<PlanTarget>& list, const SceneObject* object) {
  for (const PlanTarget& t : list)
    if (t.object.get() == object) return &t;
  return nullptr;
}

Goal goal(GoalKind k, const PlanTarget& t) {
  return {.kind = k, .target = t, .possible = true, .why = {}};
}

}  // namespace

const char* goalName(GoalKind k) {
  switch (k) {
    case GoalKind::Idle:
      return "idle";
    case GoalKind::DismissMenu:
      return "dismiss the start menu";
    case GoalKind::Catch:
      return "catch";
    case GoalKind::Pour:
      return "pour";
    case GoalKind::Till:
      return "serve at the till";
    case GoalKind::Stack:
      return "pick up the cash stack";
    case GoalKind::Area:
      return "pay area";
    case GoalKind::Shop:
      return "open the upgrade station";
    case GoalKind::Panel:
      return "tap the upgrade panel";
    case GoalKind::Offer:
      return "take an advert offer";
    case GoalKind::Fetch:
      return "take fish from a storage";
    case GoalKind::Gate:
      return "walk through the gate";
    case GoalKind::Board:
      return "board the ship";
    case GoalKind::Dock:
      return "sail back to the pier";
    case GoalKind::Quest:
      return "bring fish to a special customer";
    case GoalKind::Pickup:
      return "take a cash offer";
    case GoalKind::Tutorial:
      return "follow the tutorial line";
  }
  return "?";
}

std::string describeGoal(const Goal& g, const PlayerView& p) {
  const SceneObject* o = g.target.object.get();
  const std::string name = o ? o->name() : std::string(g.kind == GoalKind::Catch ? "the hooked fish" : "?");
  const float d = groundDistance(g.target.position, p.position);
  switch (g.kind) {
    case GoalKind::Idle:
      return g.why.empty() ? "idle" : "idle: " + g.why;
    case GoalKind::DismissMenu:
      return goalName(g.kind);
    case GoalKind::Catch:
      return fmt::format("catch {} {:.1f} m away (load {}/{}, level {})", name, d, p.load, p.capacity,
                         p.fishingLevel);
    case GoalKind::Pour:
      return fmt::format("pour {} fish into {} {:.1f} m away", p.load, name, d);
    case GoalKind::Till:
      return fmt::format("serve {} buyer(s) at {} {:.1f} m away", g.target.amount, name, d);
    case GoalKind::Stack:
      return fmt::format("pick up {} cash at {} {:.1f} m away", g.target.amount, name, d);
    case GoalKind::Area:
      return fmt::format("pay area {} ({} left) {:.1f} m away", name, g.target.amount, d);
    case GoalKind::Shop:
      return fmt::format("open {} for a {} cash upgrade {:.1f} m away", name, g.target.amount, d);
    case GoalKind::Panel:
      return g.tapNow ? "upgrade panel: tap " + g.why : "upgrade panel: waiting for it to open";
    case GoalKind::Offer:
      return fmt::format("walk into the advert zone {} for an area {} short {:.1f} m away", name,
                         g.target.amount, d);
    case GoalKind::Fetch:
      return fmt::format("take {} fish from {} {:.1f} m away", g.target.amount, name, d);
    case GoalKind::Gate:
      return fmt::format("walk through {} to scene {} {:.1f} m away", name, g.target.amount, d);
    case GoalKind::Board:
      return fmt::format("walk onto {} to board the ship {:.1f} m away", name, d);
    case GoalKind::Dock:
      return fmt::format("sail {} fish back to {} {:.1f} m away", p.load, name, d);
    case GoalKind::Quest:
      return g.target.amount < 0
                 ? fmt::format("step out of the special customer's zone to walk in again {:.1f} m away", d)
                 : fmt::format("bring {} fish to the special customer {:.1f} m away", g.target.amount, d);
    case GoalKind::Pickup:
      return g.target.amount > 0
                 ? fmt::format("take {} ({} cash) {:.1f} m away", name, g.target.amount, d)
                 : fmt::format("walk into {} to cut the countdown short {:.1f} m away", name, d);
    case GoalKind::Tutorial:
      return fmt::format("follow the tutorial line to {} (step {}) {:.1f} m away", name, g.target.amount + 1,
                         d);
  }
  return "?";
}

AutopilotPlanner::PourAim AutopilotPlanner::pourAim(const Vec3& zone, float zoneArrive, const Vec3& tank,
                                                    const Vec3& player, bool steppingOut) {
  const float d = groundDistance(zone, player);
  // still on the way out: short of the step-out point's arrive radius (and a little margin, so a
  // player standing anywhere within that radius walks back in)
  const bool onTheWayOut = steppingOut && d < kPourStepOut - kPourStepOutArrive - 0.1f;
  if (d >= kPourInside && !onTheWayOut) return {.position = zone, .arrive = zoneArrive, .stepOut = false};
  Vec3 out = zone - tank;
  out.y = 0;
  out = glm::dot(out, out) > 1e-6f ? glm::normalize(out) : Vec3(0, 0, 1);
  return {.position = zone + kPourStepOut * out, .arrive = kPourStepOutArrive, .stepOut = true};
}

Goal AutopilotPlanner::plan(World& w, const PlayerView& p, const Goal& current) {
  if (autopilot_world::startMenuShown(w))
    return {.kind = GoalKind::DismissMenu, .target = {}, .possible = true, .why = {}};
  if (!p.present)
    return {.kind = GoalKind::Idle, .target = {}, .possible = false, .why = "no player in the scene"};
  // Offers first: an offer popup on screen takes the touches, whatever the plan.
  if (Goal offer; autopilot_offers::plan(p, offer)) return offer;

  // An open upgrade panel holds the player: buy the cheapest affordable upgrade, then close it.
  // A screen that came up by itself (the idle reward) holds the player the same way: take it.
  autopilot_shop::PanelView panel = autopilot_shop::openPanel(autopilot_world::cash());
  if (!panel.up) panel = autopilot_screens::openScreen();
  if (panel.up || !p.canSteer) {
    // while it opens or closes it still takes every touch: wait
    if (panel.up || current.kind == GoalKind::Panel || current.kind == GoalKind::Shop) {
      Goal g{.kind = GoalKind::Panel,
             .target = {},
             .possible = true,
             .why = {},
             .tap = panel.tapAt,
             .tapNow = panel.open};
      g.why = panel.tapBuy         ? fmt::format("buy {} for {}", panel.name, panel.price)
              : panel.tapTab       ? fmt::format("the tab of {}", panel.name)
              : panel.name.empty() ? std::string("close")
                                   : fmt::format("collect {}", panel.name);
      return g;
    }
  }

  const bool full = p.capacity > 0 && p.load >= p.capacity;
  autopilot_world::catchableFish(p.fishingLevel, fish_);
  autopilot_specials::preferWanted(p.fishingLevel, fish_);  // a special customer's kinds first
  // before them, a legendary kind not on show
  const bool forLegendary = autopilot_legendary::preferUnshown(p.fishingLevel, fish_);

  // A hooked fish is worn down only while it stays in the catch zone: follow it first, right up to
  // it (a player standing still lets a fleeing fish swim out of the zone and start afresh). On the
  // way to a legendary fish the others hooked in passing are let go: following each of them holds
  // the player in the shallows, which never run out of fish.
  if (p.hooking && (!forLegendary || autopilot_legendary::hookedIsLegendary()))
    return goal(GoalKind::Catch,
                {.object = {}, .position = p.hookedAt, .arrive = kHookedArrive, .amount = 0});

  autopilot_world::aquariumsWithRoom(aquariums_);
  const bool canCatch = !full && !fish_.empty();
  // aboard the ship the sea is all there is: fish, then the dock
  if (Goal sea; autopilot_sea::aboardPlan(p, fish_, current, sea)) return sea;

  auto keepOrNearest = [&](GoalKind k, const std::vector<PlanTarget>& list) {
    if (current.kind == k)
      if (const PlanTarget* same = find(list, current.target.object.get())) return goal(k, *same);
    return goal(k, *nearestTarget(list, p.position));
  };

  // an area being paid into is kept while cash lasts: leaving would stop the payment
  if (current.kind == GoalKind::Area)
    if (const SceneObject* o = current.target.object.get(); o && o->activeInHierarchy())
      if (const int left = autopilot_world::areaLeft(*o); left > 0 && autopilot_world::cash() > 0) {
        Goal g = current;
        g.target.amount = left;
        return g;
      }
  // a tank pours only as the player walks into its zone (pourAim); `into`: that tank's zone
  auto pour = [&](const std::vector<PlanTarget>& zones, const SceneObject* into = nullptr) {
    Goal g = keepOrNearest(GoalKind::Pour, zones);
    for (const PlanTarget& a : zones)
      if (into && a.object && a.object->parent() == into) g = goal(GoalKind::Pour, a);
    const SceneObject* zone = g.target.object.get();
    if (!zone || autopilot_world::pouring(*zone)) return g;
    const SceneObject* tank = zone->parent();
    const bool steppingOut =
        current.kind == GoalKind::Pour && current.target.amount < 0 && current.target.object.get() == zone;
    const PourAim aim = pourAim(g.target.position, g.target.arrive,
                                tank ? tank->position() : g.target.position, p.position, steppingOut);
    if (aim.stepOut) {
      g.target.position = aim.position;
      g.target.arrive = aim.arrive;
      g.target.amount = -1;
    }
    return g;
  };
  // the tutorial's line, while it shows, is followed first: to each step's target once, and a tank
  // it points at takes the load there and then
  if (const PlanTarget step = tutorial_.target(p, Time::realtime, aquariums_); step.valid())
    return p.load > 0 && AutopilotTutorial::IsTankOf(step, aquariums_) ? pour(aquariums_, step.object.get())
                                                                       : goal(GoalKind::Tutorial, step);
  // fish a special customer wants go to it before they go into a tank; a cash offer on show is taken
  if (Goal g; autopilot_specials::questGoal(p, current, g)) return g;
  if (Goal g; autopilot_specials::pickupGoal(p, g)) return g;
  // a legendary fish goes straight to its tank: the collection and the watchers wait for it
  legendaryTanks_.clear();
  autopilot_legendary::tanksToPour(legendaryTanks_);
  if (!legendaryTanks_.empty()) return pour(legendaryTanks_);
  // 1. a full load (or one nothing more can be added to) goes into the aquariums
  if (p.load > 0 && !aquariums_.empty() && (full || !canCatch)) return pour(aquariums_);
  // the legendary hall's visits (autopilot_hall.h)
  if (const PlanTarget gate = hall_.gate(w, p, autopilot_world::cash(), Time::time); gate.valid())
    return goal(GoalKind::Gate, gate);
  // a world with nothing left on show is left through its gate (and the overworld crossed)
  if (const PlanTarget gate = autopilot_worlds::gateToTake(w, p, autopilot_world::cash()); gate.valid())
    return goal(GoalKind::Gate, gate);
  // 2. buying is what moves the game on: an upgrade the cash covers when it is cheaper than what is
  // left of the cheapest area (areas take cash note by note, so one is always "affordable")
  const PlanTarget area = autopilot_world::cheapestAffordableArea(autopilot_world::cash());
  bool stepOff = false;
  if (PlanTarget station =
          autopilot_shop::stationWithAffordableUpgrade(autopilot_world::cash(), p.position, stepOff);
      station.valid() && (!area.valid() || station.amount < area.amount)) {
    // its ring fills again only after the player has left it
    if (stepOff) station.position += Vec3(3, 0, 0);
    return goal(GoalKind::Shop, station);
  }
  if (area.valid()) return goal(GoalKind::Area, area);
  // 3. buyers only pay while someone stands at the till; their notes then wait on the stack
  if (const PlanTarget till = autopilot_world::tillWithBuyers(); till.valid())
    return goal(GoalKind::Till, till);
  if (const PlanTarget stack = autopilot_world::stackWithNotes(); stack.valid())
    return goal(GoalKind::Stack, stack);
  // the fish a storage gathered: golden fish are cash, and a storage hands out only while visited
  if (const Goal fetch = autopilot_storage::fetchGoal(p, current); fetch.kind == GoalKind::Fetch)
    return fetch;
  // 4. fishing, keeping the chosen fish unless another is clearly nearer; far out, from the ship
  if (Goal board; canCatch && autopilot_sea::boardingPlan(p, fish_, current, board)) return board;
  if (canCatch) {
    const PlanTarget* best = nearestTarget(fish_, p.position);
    if (current.kind == GoalKind::Catch)
      if (const PlanTarget* same = find(fish_, current.target.object.get()))
        if (groundDistance(best->position, p.position) >=
            kSwitchFraction * groundDistance(same->position, p.position))
          best = same;
    return goal(GoalKind::Catch, *best);
  }
  if (p.load > 0 && !aquariums_.empty()) return pour(aquariums_);

  std::string why;
  if (full)
    why = fmt::format("the backpack is full ({}/{}) and no open aquarium has room for its fish", p.load,
                      p.capacity);
  else
    why = fmt::format("no catchable fish at fishing level {}, nothing affordable with {} cash",
                      p.fishingLevel, autopilot_world::cash());
  return {.kind = GoalKind::Idle, .target = {}, .possible = false, .why = std::move(why)};
}

}  // namespace tp
