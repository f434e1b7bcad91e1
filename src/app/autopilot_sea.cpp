#include "app/autopilot_sea.h"

#include <limits>

#include "app/autopilot_offers.h"
#include "economy/ad_watch_request.h"
#include "economy/currency_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "player/player_controller.h"
#include "sea/pier.h"
#include "sea/ship.h"
#include "ui/ui_manager.h"

namespace tp::autopilot_sea {

namespace {

constexpr float kStepOut = 5;       // metres off the pier's end (or out of the dock) to walk in again
constexpr float kClearOfBerth = 8;  // metres from the berth inside which the ship does not fish

Pier* scenePier() {
  World* w = World::current();
  if (!w) return nullptr;
  for (Pier* p : w->findComponents<Pier>())
    if (p->ship()) return p;
  return nullptr;
}

Vec3 positionOf(IHookable* fish) {
  if (auto* c = dynamic_cast<Component*>(fish)) return c->object().position();
  return Vec3(0);
}

Vec3 berthOf(const Pier& pier) {
  return pier.DockZone ? pier.DockZone->object().position() : pier.object().position();
}

// The horizontal unit direction from `other` to `at` (+z when they coincide).
Vec3 awayFrom(const Vec3& at, const Vec3& other) {
  Vec3 d = at - other;
  d.y = 0;
  return glm::dot(d, d) > 1e-6f ? glm::normalize(d) : Vec3(0, 0, 1);
}

Goal make(GoalKind k, const PlanTarget& t) {
  return {.kind = k, .target = t, .possible = true, .why = {}};
}

bool gemsCover(int price) {
  const CurrencyManager* money = CurrencyManager::Instance();
  return price <= 0 || (money && money->find(ItemType::Gem) && money->Has(ItemType::Gem, price));
}

}  // namespace

void seeAboard(PlayerView& p) {
  const PlayerController* player = PlayerController::Instance();
  const Ship* ship = Ship::Instance();
  if (!p.present || !player || !player->IsBoarded || !ship) return;
  p.position = ship->object().position();
  p.canSteer = ship->CanMove();
  p.hooking = false;
  for (const CaughtFish& c : ship->HookedFishes)
    if (IHookable* f = c.get()) {
      p.hooking = true;
      p.hookedAt = positionOf(f);
      break;
    }
}

bool aboardPlan(const PlayerView& p, const std::vector<PlanTarget>& fish, const Goal& current, Goal& out) {
  const PlayerController* player = PlayerController::Instance();
  Pier* pier = scenePier();
  if (!player || !player->IsBoarded || !pier) return false;
  SceneObject* dock = pier->DockZone ? &pier->DockZone->object() : &pier->object();
  const Vec3 berth = dock->position();
  const Vec3 seawards = awayFrom(berth, pier->object().position());
  const bool full = p.capacity > 0 && p.load >= p.capacity;
  // fish by the berth are left alone: chasing them would sail into the docking zone
  const PlanTarget* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  for (const PlanTarget& t : fish) {
    if (groundDistance(t.position, berth) < kClearOfBerth) continue;
    float d = groundDistance(t.position, p.position);
    if (current.kind == GoalKind::Catch && t.object.get() == current.target.object.get())
      d *= AutopilotPlanner::kSwitchFraction;  // the chosen fish is kept unless another is clearly nearer
    if (d < bestD) {
      bestD = d;
      best = &t;
    }
  }
  const bool fishing = !full && (p.hooking || best);

  if (pier->CountingDown()) {
    if (fishing) {
      // drifted into the docking zone while fishing: out again, seawards
      out =
          make(GoalKind::Catch, {.object = {}, .position = berth + kClearOfBerth * seawards, .arrive = 1.0f});
      return true;
    }
    out = Goal{};
    out.kind = GoalKind::Idle;  // the finger lifts: the ship holds still in the zone
    out.possible = true;
    out.why = "docking: waiting for the countdown";
    return true;
  }
  if (fishing && p.hooking) {
    out = make(GoalKind::Catch, {.object = {}, .position = p.hookedAt, .arrive = 1.0f, .amount = 0});
    return true;
  }
  if (fishing) {
    out = make(GoalKind::Catch, *best);
    out.target.arrive = 2.0f;  // the ship's catch zone is wide
    return true;
  }
  // home with the catch: into the docking zone; one already inside without a countdown (it never
  // left the berth) sails out and comes back in
  PlanTarget home{.object = Ref<SceneObject>(dock), .position = berth, .arrive = 1.0f};
  const float d = groundDistance(home.position, p.position);
  const bool steppingOut = current.kind == GoalKind::Dock && current.target.amount < 0 && d < kStepOut - 0.5f;
  if (d < home.arrive * 1.5f || steppingOut) {
    home.position += kStepOut * seawards;
    home.amount = -1;
  }
  out = make(GoalKind::Dock, home);
  return true;
}

bool boardable(int fishingLevel) {
  const Pier* pier = scenePier();
  return pier && fishingLevel >= pier->NeededLevel &&
         (autopilot_offers::advertsPay() || gemsCover(pier->RequiredGem));
}

bool boardingPlan(const PlayerView& p, const std::vector<PlanTarget>& fish, const Goal& current, Goal& out) {
  Pier* pier = scenePier();
  if (!pier || !p.present || p.load > 0 || fish.empty() || pier->IsBoarded() || UIManager::IsInBoost())
    return false;
  if (!boardable(p.fishingLevel)) return false;
  // the offer is up (the player stands on the pier): its watch button
  if (ADWatchRequest* mini = ADWatchRequest::Instance(false);
      mini && mini->IsActive() && mini->IsEventName(Pier::EventName)) {
    if (!mini->CanWatch()) return false;
    const RectTransform* rt =
        mini->WatchBtn ? mini->WatchBtn->object().getComponent<RectTransform>() : nullptr;
    out = Goal{};
    out.kind = GoalKind::Panel;
    out.possible = true;
    out.why = "board the ship";
    out.tap = rt ? rt->screenRect().center() : Vec2(-1);
    out.tapNow = out.tap.x >= 0;
    return true;
  }
  const PlanTarget* best = nearestTarget(fish, p.position);
  const bool onIt = current.kind == GoalKind::Board;
  if (!onIt && groundDistance(best->position, p.position) < kBoardBeyond) return false;

  // walk onto the pier's end; standing there with no offer (just back from sea), step off first,
  // landwards (away from the berth)
  PlanTarget end{
      .object = Ref<SceneObject>(&pier->object()), .position = pier->object().position(), .arrive = 0.5f};
  const float d = groundDistance(end.position, p.position);
  const bool steppingOut = onIt && current.target.amount < 0 && d < kStepOut - 0.5f;
  if (d < 1.0f || steppingOut) {
    end.position += kStepOut * awayFrom(end.position, berthOf(*pier));
    end.amount = -1;
  }
  out = make(GoalKind::Board, end);
  return true;
}

}  // namespace tp::autopilot_sea
