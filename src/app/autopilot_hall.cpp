#include "app/autopilot_hall.h"

#include <string>

#include "app/autopilot_legendary.h"
#include "app/autopilot_worlds.h"
#include "core/level_load.h"
#include "economy/cash_stack.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/world.h"
#include "worlds/world_switch.h"
#include "worlds/world_switch_tutorial.h"

namespace tp {

namespace {

using autopilot_worlds::kHallScene;

// What is left to pay of the hall's door: its full price while nothing was paid.
int hallDoorLeft() {
  return Prefs::getInt(WorldSwitch_Tutorial::TargetSave, WorldSwitch_Tutorial::kDefaultTargetMoney);
}

// Cash the hall's stack held when the hall was last saved.
int hallPileSaved() {
  static const std::string key = "World_" + std::to_string(kHallScene) + std::string(CashStack::CashKey);
  return Prefs::getInt(key);
}

}  // namespace

bool AutopilotHall::visitDue(int fishingLevel, int cash, double now) const {
  if (now - refusedAt_ < kRevisitAfter) return false;
  // the building opens at its gate's level; until the overworld showed it, at the level from which
  // Sunny Bay's road pointer asks for the hall
  const int level = hallLevel_ > 0 ? hallLevel_ : WorldSwitch_Tutorial::kLevelAbove + 1;
  if (fishingLevel < level) return false;
  if (const int left = hallDoorLeft(); left > 0) return cash >= left;
  if (now - lastVisit_ < kRevisitAfter) return false;
  return autopilot_legendary::carriesUntaken() || hallPileSaved() >= kPileWorthVisit;
}

PlanTarget AutopilotHall::gate(World& w, const PlayerView& p, int cash, double now) {
  const int scene = w.sceneNumber();
  const bool arrived = scene != lastScene_;
  lastScene_ = scene;
  if (!p.present) return {};
  const int overworld = LevelLoad::OverWorldIndex();
  if (scene == kHallScene) {
    if (arrived) arrived_ = now;
    return inHall(w, p, cash, now);
  }
  if (scene == overworld) {
    w.forEachComponent<WorldSwitch>([this](WorldSwitch& g) {
      if (g.Destination() == kHallScene) hallLevel_ = g.RequiredLevel;
    });
    if (visitDue(p.fishingLevel, cash, now)) {
      if (PlanTarget hall = autopilot_worlds::gateTo(w, kHallScene, p.position); hall.valid()) {
        returning_ = false;
        return hall;
      }
      refusedAt_ = now;  // no way in from here: not again for a while, and home meanwhile
      returning_ = true;
    }
    // home from the hall, once the overworld's affordable doors are paid (the plan's area goal)
    if (returning_ && home_ > 0 && !autopilot_worlds::affordableArea(cash))
      return autopilot_worlds::gateTo(w, home_, p.position);
    return {};
  }
  // a world to earn in
  returning_ = false;
  home_ = scene;
  if (visitDue(p.fishingLevel, cash, now)) return autopilot_worlds::gateTo(w, overworld, p.position);
  return {};
}

PlanTarget AutopilotHall::inHall(World& w, const PlayerView& p, int cash, double now) {
  // the door first (the plan's area goal pays it); the legendary fish carried are poured before the
  // plan looks at any gate
  if (autopilot_worlds::affordableArea(cash)) return {};
  const double stayed = now - arrived_;
  const bool busy = autopilot_world::tillWithBuyers().valid() || autopilot_world::stackWithNotes().valid();
  if (stayed < kStaySeconds || (busy && stayed < kStayAtMost)) return {};
  lastVisit_ = now;
  returning_ = true;
  return autopilot_worlds::gateTo(w, LevelLoad::OverWorldIndex(), p.position);
}

}  // namespace tp
