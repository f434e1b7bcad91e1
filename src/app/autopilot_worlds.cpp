#include "app/autopilot_worlds.h"

#include "core/dvr.h"
#include "core/level_load.h"
#include "economy/cash_area.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "worlds/world_switch.h"
#include "worlds/world_switch_tutorial.h"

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

// An area of the overworld the autopilot can pay in full now.
bool affordableArea(int cash) {
  bool any = false;
  World::current()->forEachComponent<CashArea>([&](CashArea& a) {
    const int left = a.GetCalculateAmount();
    if (a.isActiveAndEnabled() && !a.IsClosed() && left > 0 && left <= cash) any = true;
  });
  return any;
}

// The Grand Aquarium's door still owes something and the cash pays all of it: worth the walk.
bool hallDoorAffordable(int cash) {
  const int left = Prefs::getInt(WorldSwitch_Tutorial::TargetSave, WorldSwitch_Tutorial::kDefaultTargetMoney);
  return left > 0 && cash >= left;
}

// The overworld's gates stand side by side in a row: a walk along the row from one building to
// another brushes the gates between (and goes through one). Off to the side of the gate, the walk
// goes first to a point in front of it, away from the row, and only then straight in.
Vec3 approachTo(const WorldSwitch& g, const Vec3& centre, const Vec3& player) {
  constexpr float kInFront = 3;                 // metres in front of the gate
  constexpr float kStraight = 1;                // metres off its axis within which the walk goes straight in
  Vec3 front = g.object().position() - centre;  // the trigger sits inside, behind the gate's point
  front.y = 0;
  front = glm::dot(front, front) > 1e-6f ? glm::normalize(front) : Vec3(0, 0, -1);
  Vec3 rel = player - centre;
  rel.y = 0;
  const Vec3 across = rel - glm::dot(rel, front) * front;
  return glm::length(across) > kStraight ? centre + kInFront * front : centre;
}

}  // namespace

PlanTarget gateToTake(World& w, const PlayerView& p, int cash) {
  if (!p.present) return {};
  const bool overworld = inOverworld(w);
  if (overworld) {
    if (affordableArea(cash)) return {};  // the door first: the plan's area goal pays it
  } else if (w.sceneNumber() == kHallScene) {
    if (affordableArea(cash)) return {};  // the hall's door first; then back out to earn
  } else {
    const int here = w.sceneNumber();
    if (hasOpenArea()) return {};
    // the last world to fish in has nothing after it but the hall: it is left only for the hall's
    // door, and otherwise played on (there is no later world to save for)
    const bool laterWorld = here + 1 != kHallScene && w.assets().scenes().contains(here + 1);
    if (!laterWorld && !hallDoorAffordable(cash)) return {};
    if (cash < dvrAsInt(DVR::Values().WORLD_TWO_DOOR)) return {};
  }
  const WorldSwitch* best = nullptr;
  const WorldSwitch* hall = nullptr;
  w.forEachComponent<WorldSwitch>([&](WorldSwitch& g) {
    if (!g.isActiveAndEnabled() || !g.HasPaid() || !g.ReachedLevel() || !g.TriggerActivation()) return;
    if (!overworld && !g.ToOverworld) return;
    if (g.Destination() == kHallScene) {
      if (hallDoorAffordable(cash)) hall = &g;
      return;
    }
    if (!best || g.Destination() > best->Destination()) best = &g;
  });
  if (hall) best = hall;
  if (!best) return {};
  PlanTarget t{.object = Ref<SceneObject>(&const_cast<WorldSwitch*>(best)->object()),
               .position = gateCentre(*best),
               .arrive = 0.2f,
               .amount = best->Destination()};
  if (overworld) t.position = approachTo(*best, t.position, p.position);
  return t;
}

}  // namespace tp::autopilot_worlds
