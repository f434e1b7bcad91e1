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

PlanTarget gateTo(World& w, int destination, const Vec3& from) {
  const WorldSwitch* found = nullptr;
  w.forEachComponent<WorldSwitch>([&](WorldSwitch& g) {
    if (!found && passable(g) && g.Destination() == destination) found = &g;
  });
  if (!found) return {};
  PlanTarget t{.object = Ref<SceneObject>(&const_cast<WorldSwitch*>(found)->object()),
               .position = gateCentre(*found),
               .arrive = 0.2f,
               .amount = destination};
  // The overworld's gates stand side by side in a row: a walk along the row from one building to
  // another brushes the gates between (and goes through one). Off to the side of the gate, the walk
  // goes first to a point in front of it, away from the row, and only then straight in.
  if (!inOverworld(w)) return t;
  Vec3 front = found->object().position() - t.position;  // the trigger sits inside, behind the gate's point
  front.y = 0;
  front = glm::dot(front, front) > 1e-6f ? glm::normalize(front) : Vec3(0, 0, -1);
  Vec3 rel = from - t.position;
  rel.y = 0;
  const Vec3 across = rel - glm::dot(rel, front) * front;
  if (glm::length(across) > kGateStraight) t.position += kGateInFront * front;
  return t;
}

PlanTarget gateToTake(World& w, const PlayerView& p, int cash) {
  if (!p.present || w.sceneNumber() == kHallScene) return {};
  const bool overworld = inOverworld(w);
  if (overworld) {
    if (affordableArea(cash)) return {};  // the door first: the plan's area goal pays it
  } else {
    const int here = w.sceneNumber();
    if (hasOpenArea()) return {};
    // the last world to fish in has nothing after it but the hall (whose visits are
    // autopilot_hall.h's): it is played on, there is no later world to save for
    const bool laterWorld = here + 1 != kHallScene && w.assets().scenes().contains(here + 1);
    if (!laterWorld) return {};
    if (cash < dvrAsInt(DVR::Values().WORLD_TWO_DOOR)) return {};
  }
  const WorldSwitch* best = nullptr;
  w.forEachComponent<WorldSwitch>([&](WorldSwitch& g) {
    if (!passable(g) || (!overworld && !g.ToOverworld)) return;
    if (g.Destination() == kHallScene) return;  // autopilot_hall.h's visits
    if (!best || g.Destination() > best->Destination()) best = &g;
  });
  if (!best) return {};
  return gateTo(w, best->Destination(), p.position);
}

}  // namespace tp::autopilot_worlds
