/*
 * Runs a watcher's visit through arrival callbacks and the end of its watch animation. Create
 * enters it in the line, UpdateQueuePos walks it to its place, and GoForWatch starts the viewing
 * loop: CheckSpot picks a point, arrival runs Watch, and WatchFinished returns to CheckSpot until
 * a roll fails. phase_ tells late callbacks and onDisable which stage the visit has reached.
 */
#include "customers/customer_watcher.h"

#include <spdlog/spdlog.h>

#include "customers/customer_manager.h"
#include "customers/tip.h"
#include "customers/watch_queue.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"

namespace tp {

Customer* Customer_Watcher::Create(const Vec3& Pos, const TemplateRef& CashTemplate, bool LookOnce,
                                   bool Persistant) {
  Customer::Create(Pos, CashTemplate, LookOnce, Persistant);
  // The resets come before AddToQueue, as they would otherwise wipe whatever the queue sets on
  // this watcher.
  WatchCount = 0;
  HasStandedInQueue = false;
  targetStand = {};
  finishTo_ = {};
  watching_ = false;
  phase_ = Phase::Queueing;
  if (WatchQueue* q = WatchQueue::Instance()) {
    q->AddToQueue(*this);
  } else {
    spdlog::warn("Customer_Watcher \"{}\": the scene has no WatchQueue; the watcher goes home",
                 object().name());
    leave();
  }
  return this;
}

void Customer_Watcher::UpdateQueuePos(const Vec3& pos) {
  SetDestination(pos, [this] {
    if (HasStandedInQueue || phase_ != Phase::Queueing) return;
    HasStandedInQueue = true;
    if (WatchQueue* q = WatchQueue::Instance()) q->StandInQueue(*this);
  });
}

void Customer_Watcher::GoForWatch(WatchQueue* FinishCallBack) {
  finishTo_ = FinishCallBack;
  phase_ = Phase::Watching;
  CheckSpot();
}

void Customer_Watcher::CheckSpot() {
  const int r = Random::range(0, 100);
  CustomerManager* registry = CustomerManager::Instance();
  // The roll uses the count before the next point is added. If WatchChance gives 40 at WatchCount
  // 1, an r of 39 sends it to a second point, while 40 ends the visit with a tip of 10 + 5 × 1 =
  // 15 at the default values.
  if (registry && WatchChance.evaluate(static_cast<float>(WatchCount)) > static_cast<float>(r)) {
    targetStand = registry->GetStand_Watch();
    SetDestination(targetStand.Position, [this] { Watch(); });
    if (SceneObject* g = Graphic.get()) DesiredRot = g->localRotation();
    ++WatchCount;
    return;
  }
  finishWatch();
  if (tip.target)
    Tip::Create(tip, object().position(), TipValue(WatchCount), kTipSource);
  else
    spdlog::warn("Customer_Watcher \"{}\": no tip template (set \"tip\"); it leaves without a tip",
                 object().name());
  leave();
}

void Customer_Watcher::Watch() {
  DesiredRot = targetStand.Rotation;
  watching_ = true;
  if (!PlayWatch()) invoke(&Customer_Watcher::WatchFinished, kFallbackWatchSeconds);
}

void Customer_Watcher::WatchFinished() {
  if (!watching_ || phase_ != Phase::Watching) return;  // a stray call from an earlier state
  watching_ = false;
  CheckSpot();
}

void Customer_Watcher::finishWatch() {
  Ref<WatchQueue> q = finishTo_;
  // Cleared before the call, so the queue hears of each visit once although both CheckSpot and
  // onDisable come through here.
  finishTo_ = {};
  if (WatchQueue* queue = q.get()) queue->CustomerWatchFinished();
}

void Customer_Watcher::leave() {
  // Set before the object can be switched off, so that onDisable does not treat a departing
  // watcher as one still in line.
  phase_ = Phase::Leaving;
  CustomerManager* registry = CustomerManager::Instance();
  SceneObject* exit = registry ? registry->ExitPoint.get() : nullptr;
  if (!exit) {
    object().setActive(false);
    return;
  }
  SetDestination(exit->position(), [this] { object().setActive(false); });
}

void Customer_Watcher::onDisable() {
  if (phase_ == Phase::Queueing)
    if (WatchQueue* q = WatchQueue::Instance()) q->Leave(*this);
  finishWatch();
  phase_ = Phase::Pooled;
  watching_ = false;
  Customer::onDisable();
}

}  // namespace tp
