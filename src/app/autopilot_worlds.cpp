#include "app/autopilot_worlds.h"

#include "core/dvr.h"
#include "core/level_load.h"
#include "economy/cash_area.h"
#include "platform/physics/collider.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "worlds/world_switch.h"

namespace tp::autopilot_worlds {

bool inOverworld(World& w) {
  return w.sceneNumber() == LevelLoad::OverWorldIndex();
}

bool hasOpenArea() {
  bool open = false;
  World::current()->forEachComponent<CashArea>([&](CashArea& a) {
    if (a.isActiveAndEnabled() && !a.IsClosed() && a.GetCalculateAmount() > 0) open = true;
  });
  return open;
}

namespace {

// The middle of the gate's trigger, in the world.
Vec3 gateCentre(const WorldSwitch& g) {
  const Collider* c = g.Col.get();
  if (!c) return g.object().position();
  return Vec3(c->object().localToWorld() * Vec4(c->center(), 1));
}

// The gate lets the player through now.
bool passable(const WorldSwitch& g) {
  return g.isActiveAndEnabled() && g.HasPaid() && g.ReachedLevel() && g.TriggerActivation();
}

}  // namespace

bool affordableArea(int cash) {
  bool any = false;
  World::current()->forEachComponent<CashArea>([&](CashArea& a) {
    const int left = a.GetCalculateAmount();
    if (a.isActiveAndEnabled() && !a.IsClosed() && left > 0 && left <= cash) any = true;
  });
  return any;
}

PlanTarget gateTo(World& w, int destination) {
  const WorldSwitch* found = nullptr;
  w.forEachComponent<WorldSwitch>([&](WorldSwitch& g) {
    if (!found && passable(g) && g.Destination() == destination) found = &g;
  });
  if (!found) return {};
  return {.object = Ref<SceneObject>(&const_cast<WorldSwitch*>(found)->object()),
          .position = gateCentre(*found),
          .arrive = 0.2f,
          .amount = destination};
}

PlanTarget gateToTake(World& w, const PlayerView& p, int cash) {
  if (!p.present || w.sceneNumber() == kHallScene) return {};
  const bool overworld = inOverworld(w);
  if (overworld) {
    if (affordableArea(cash)) return {};  // the door first: the plan's area goal pays it
  } else {
    const int here = w.sceneNumber();
    if (!w.assets().scenes().contains(here + 1) || hasOpenArea()) return {};
    if (cash < dvrAsInt(DVR::Values().WORLD_TWO_DOOR)) return {};
  }
  const WorldSwitch* best = nullptr;
  w.forEachComponent<WorldSwitch>([&](WorldSwitch& g) {
    if (!passable(g) || (!overworld && !g.ToOverworld)) return;
    if (g.Destination() == kHallScene) return;  // autopilot_hall.h's visits
    if (!best || g.Destination() > best->Destination()) best = &g;
  });
  if (!best) return {};
  return gateTo(w, best->Destination());
}

}  // namespace tp::autopilot_worlds
