#include "app/autopilot_specials.h"

#include <limits>

#include "app/autopilot_offers.h"
#include "core/player_link.h"
#include "core/timer.h"
#include "customers/customer_special.h"
#include "economy/ad_area.h"
#include "economy/ad_money.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "services/ad_manager.h"

namespace tp::autopilot_specials {

namespace {
// The world's waiting special customers, into a list kept between looks (the autopilot looks
// every frame; a new list each time would allocate every frame).
const std::vector<Customer_Special*>& specialsNow() {
  static std::vector<Customer_Special*> specials;
  World::current()->findComponents(specials);
  return specials;
}
}  // namespace

bool questGoal(const PlayerView& p, const Goal& current, Goal& out) {
  // metres from the customer: its zone is 3 m wide, so a player beyond kOut has left it
  constexpr float kInside = 1.4f, kOut = 2.2f, kStepOut = 3.0f;
  if (!p.present || p.load <= 0) return false;
  for (const Customer_Special* c : specialsNow()) {
    if (!c->Waiting()) continue;
    int brings = 0;
    for (ItemType k : c->Order) brings += std::min(c->Wanted(k), PlayerLink::ItemCount(k));
    if (brings <= 0) continue;
    out = {.kind = GoalKind::Quest,
           .target = {.object = Ref<SceneObject>(&const_cast<Customer_Special*>(c)->object()),
                      .position = c->object().position(),
                      .arrive = 0.6f,
                      .amount = brings},
           .possible = true,
           .why = {}};
    const float d = groundDistance(c->object().position(), p.position);
    const bool steppingOut = current.kind == GoalKind::Quest && current.target.amount < 0 &&
                             current.target.object.get() == &c->object() && d < kOut;
    if ((d < kInside && !c->Taking()) || steppingOut) {
      out.target.position += Vec3(kStepOut, 0, 0);
      out.target.arrive = 0.4f;
      out.target.amount = -1;
    }
    return true;
  }
  return false;
}

void preferWanted(int fishingLevel, std::vector<PlanTarget>& fish) {
  const Customer_Special* waiting = nullptr;
  for (const Customer_Special* c : specialsNow())
    if (c->Waiting()) waiting = c;
  if (!waiting) return;
  autopilot_world::preferSeaFish(
      fishingLevel, [waiting](ItemType k) { return waiting->Wanted(k) > PlayerLink::ItemCount(k); }, fish);
}

bool pickupGoal(const PlayerView& p, Goal& out) {
  if (!p.present || !autopilot_offers::advertsPay() || !AdManager::IsRewardedVideoAdAvailable()) return false;
  const SceneObject* best = nullptr;
  int bestValue = 0;
  float bestD = std::numeric_limits<float>::max();
  auto consider = [&](const SceneObject& at, int value) {
    const float d = groundDistance(at.position(), p.position);
    if (d < bestD) {
      bestD = d;
      best = &at;
      bestValue = value;
    }
  };
  static std::vector<ADMoney*> offers;  // kept between looks, as the specials above
  static std::vector<ADArea*> zones;
  World::current()->findComponents(offers);
  for (const ADMoney* m : offers)
    if (m->Shown()) consider(*m->TargetObject.get(), m->Value());
  // The zone that cuts the special customer's countdown short: a quest (and its tips) sooner.
  World::current()->findComponents(zones);
  for (const ADArea* z : zones)
    if (const Timer* t = z->timer.get(); t && t->Running() && z->Shown()) consider(z->object(), 0);
  if (!best) return false;
  out = {.kind = GoalKind::Pickup,
         .target = {.object = Ref<SceneObject>(const_cast<SceneObject*>(best)),
                    .position = best->position(),
                    .arrive = 0.5f,
                    .amount = bestValue},
         .possible = true,
         .why = {}};
  return true;
}

}  // namespace tp::autopilot_specials
