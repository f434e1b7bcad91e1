/*
 * Picks at most one offer goal per call from the popups, boost buttons and advert zones. The order
 * in plan is the priority: a running advert, then the full-screen request, and after those, only
 * when adverts pay and the player is free to steer, the small request, a boost and the nearest
 * advert zone. The first that applies fills `out` and returns true. On false `out` is left
 * untouched and the planner goes on to its other goals.
 */
#include "app/autopilot_offers.h"

#include <limits>
#include <vector>

#include "app/autopilot_shop.h"

#include "economy/ad_area.h"
#include "economy/ad_watch_request.h"
#include "economy/menu_btn.h"
#include "economy/menu_btn_kinds.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "services/ad_manager.h"
#include "services/services.h"
#include "services/simulated_ads.h"

namespace tp::autopilot_offers {

namespace {

Vec2 centreOf(const Component* c) {
  const RectTransform* rt = c ? c->object().getComponent<RectTransform>() : nullptr;
  return rt ? rt->screenRect().center() : Vec2(-1);
}

// When centreOf finds no RectTransform it returns -1 for both coordinates, so tapNow stays false:
// the goal still holds the plan, but there is no point to tap yet.
Goal tap(const Component* at, const char* what) {
  Goal g{.kind = GoalKind::Panel, .target = {}, .possible = true, .why = what};
  g.tap = centreOf(at);
  g.tapNow = g.tap.x >= 0;
  return g;
}

Goal wait(const char* why) {
  return {.kind = GoalKind::Idle, .target = {}, .possible = true, .why = why};
}

// A boost worth an advert now: the money and the rush only while buyers queue to pay.
const MenuBtn* boostWorthTaking(bool buyersWaiting) {
  static std::vector<MenuBtn*> buttons;  // kept between looks: the autopilot looks every frame
  World::current()->findComponents(buttons);
  for (const MenuBtn* b : buttons) {
    if (!b->IsActive() || b->IsBoosting()) continue;
    // Double income and the customer rush need waiting buyers; any other idle, active button is
    // taken at once, in the order the world lists them.
    const bool forBuyers = dynamic_cast<const MenuBtn_DoubleIncome*>(b) || b->EventName() == "CustomerRush";
    if (!forBuyers || buyersWaiting) return b;
  }
  return nullptr;
}

}  // namespace

bool advertsPay() {
  // With any other advert service the cast gives null, and the answer is false.
  const auto* ads = dynamic_cast<const SimulatedAds*>(&Services::ads());
  return ads && ads->Mode() == AdsMode::Watch;
}

bool plan(const PlayerView& p, Goal& out) {
  const bool pay = advertsPay();
  ADWatchRequest* full = ADWatchRequest::Instance(true);
  ADWatchRequest* mini = ADWatchRequest::Instance(false);
  // Tested before the popups and whether or not adverts pay, so nothing is tapped while either
  // request waits for its advert.
  if ((full && full->IsWaitingForAdvert()) || (mini && mini->IsWaitingForAdvert())) {
    out = wait("an advert is playing");
    return true;
  }
  if (full && full->IsActive()) {
    // Closing is also the way out when adverts pay but CanWatch is false; otherwise the popup
    // would keep holding the plan.
    out = pay && full->CanWatch() ? tap(full->WatchBtn.get(), "watch the offer's advert")
                                  : tap(full->CloseButton.get(), "close the offer");
    return true;
  }
  // An upgrade panel over play takes the touches: the offers wait until it is closed.
  if (!pay || !p.present || !p.canSteer || autopilot_shop::openPanel(autopilot_world::cash()).up)
    return false;
  if (mini && mini->IsActive() && mini->CanWatch()) {
    out = tap(mini->WatchBtn.get(), "watch the advert zone's advert");
    return true;
  }
  if (const MenuBtn* b = boostWorthTaking(autopilot_world::tillWithBuyers().valid())) {
    out = tap(b, "take a boost");
    return true;
  }
  // An advert zone beside an area the cash does not cover yet.
  const ADArea* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  static std::vector<ADArea*> zones;  // kept between looks, as the buttons above
  World::current()->findComponents(zones);
  for (const ADArea* z : zones) {
    const CashArea* area = z->TargetArea.get();
    // Only areas beyond the present cash qualify: with 100 cash, an amount of 100 is skipped and
    // 101 is kept.
    if (!z->Shown() || !area || area->GetCalculateAmount() <= autopilot_world::cash()) continue;
    const float d = groundDistance(z->object().position(), p.position);
    // The strict comparison keeps the first zone found when two are equally near.
    if (d < bestD) {
      bestD = d;
      best = z;
    }
  }
  if (!best) return false;
  out = {.kind = GoalKind::Offer,
         .target = {.object = Ref<SceneObject>(&const_cast<ADArea*>(best)->object()),
                    .position = best->object().position(),
                    .arrive = 0.5f,
                    .amount = best->TargetArea->GetCalculateAmount()},
         .possible = true,
         .why = {}};
  return true;
}

}  // namespace tp::autopilot_offers
