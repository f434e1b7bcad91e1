#include "app/autopilot_storage.h"

#include <algorithm>
#include <limits>

#include "economy/storage.h"
#include "fish/fish.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace tp::autopilot_storage {

namespace {

// Fish the player would take now: all of them when the oldest is a golden fish, else as many as
// the backpack has room for.
int takeable(const Storage& s, const PlayerView& p) {
  for (const Ref<Fish>& f : s.CurrentFishs)
    if (const Fish* fish = f.get())
      return fish->IsConsumable
                 ? static_cast<int>(s.CurrentFishs.size())
                 : std::min(static_cast<int>(s.CurrentFishs.size()), std::max(0, p.capacity - p.load));
  return 0;
}

Vec3 zoneOf(const Storage& s) {
  const TriggerZone* z = s.Zone.get();
  return z ? z->object().position() : s.object().position();
}

}  // namespace

PlanTarget storageToFetch(const PlayerView& p, bool& stepOff) {
  stepOff = false;
  PlanTarget best;
  float bestD = std::numeric_limits<float>::max();
  World::current()->forEachComponent<Storage>([&](Storage& s) {
    if (!s.isActiveAndEnabled()) return;
    const int n = takeable(s, p);
    const int worth = std::clamp(s.Capacity() / 2, 1, kWorthFetching);
    if (n <= 0 || (n < worth && !s.IsFilled())) return;
    const Vec3 at = zoneOf(s);
    const float d = groundDistance(at, p.position);
    if (d >= bestD) return;
    bestD = d;
    best = {.object = Ref<SceneObject>(&s.object()), .position = at, .arrive = kFetchArrive, .amount = n};
    // standing in the zone with nothing handed over: the zone only sees a player walking in
    stepOff = d < 1.0f && !s.Giving();
  });
  return best;
}

bool stillSteppingOff(float d) {
  return d < kStepOffMetres - kFetchArrive - 0.1f;
}

Goal fetchGoal(const PlayerView& p, const Goal& current) {
  // a storage only hands out to a player walking in: step out of its zone, then back in
  auto fetch = [](PlanTarget t, bool stepOff) {
    if (stepOff) t.position += Vec3(kStepOffMetres, 0, 0);
    return Goal{.kind = GoalKind::Fetch, .target = t, .possible = true, .why = {}};
  };
  if (current.kind == GoalKind::Fetch)
    if (const SceneObject* o = current.target.object.get(); o && o->activeInHierarchy())
      if (const Storage* s = o->getComponent<Storage>())
        if (const int n = takeable(*s, p); n > 0) {
          PlanTarget t = current.target;
          t.position = zoneOf(*s);
          t.amount = n;
          const bool inside = groundDistance(t.position, p.position) < 1.0f;
          // keep stepping out until clear of the zone, then walk back in
          const bool out = current.target.position != t.position;
          return fetch(t, (inside && !s->Giving()) ||
                              (out && stillSteppingOff(groundDistance(t.position, p.position))));
        }
  bool stepOff = false;
  const PlanTarget t = storageToFetch(p, stepOff);
  if (!t.valid()) return {};
  return fetch(t, stepOff);
}

int fishToTake(const SceneObject& storage, const PlayerView& p) {
  const Storage* s = storage.getComponent<Storage>();
  return s && s->isActiveAndEnabled() ? takeable(*s, p) : 0;
}

void storages(std::vector<StorageView>& out) {
  out.clear();
  for (Storage* s : World::current()->findComponents<Storage>(true))
    out.push_back({.key = s->SaveKey(),
                   .name = s->object().name(),
                   .fish = s->FishCount(),
                   .capacity = s->Capacity(),
                   .open = s->isActiveAndEnabled()});
}

}  // namespace tp::autopilot_storage
