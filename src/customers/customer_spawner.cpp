/*
 * Schedules customers through a self-renewing delayed call: each Spawn picks a buyer, a watcher or
 * nobody from the current limits and then books the next one. A tutorial bunch or a rush takes
 * over from that cycle and must hand it back with scheduleSpawn when it ends. The special customer
 * runs on a separate chain: a start check, a countdown once enough tanks are unlocked, the spawn,
 * and a new countdown after SpecialFinished. Ordinary buyers, VIPs and watchers share the same
 * spawn point and cash template.
 */
#include "customers/customer_spawner.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "core/level_load.h"
#include "core/timer.h"
#include "core/tutorial_link.h"
#include "customers/customer.h"
#include "customers/customer_buyer.h"
#include "customers/customer_manager.h"
#include "customers/watch_queue.h"
#include "economy/cash_stack.h"
#include "economy/shop_button_values.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"
#include "player/player_controller.h"
#include "ui/camera_focus_manager.h"

namespace tp {

// ---- derived ----

Vec3 CustomerSpawner::SpawnPoint() const {
  const Vec3 base = SpawnPoint_ ? SpawnPoint_->position() : object().position();
  return base + kForward * Random::range(-kSpawnSpread, kSpawnSpread);
}

float CustomerSpawner::SpawnDelay() const {
  // Unreserved fish shorten the wait: with TimePerStand 0.5 and 4 free fish, 2 seconds come off.
  // The result can be negative, which scheduleSpawn clamps to 0.
  return Random::range(SpawnRate.x, SpawnRate.y) -
         TimePerStand * static_cast<float>(CustomerManager::AvailableFishCount());
}

Vec3 CustomerSpawner::BasePoint() const {
  return object().position();
}

// ---- life ----

void CustomerSpawner::onCreate() {
  instance_ = this;
  // Publishes the address of a member, so onDestroy has to withdraw it before this object goes.
  CashStack::SceneCashTemplate = &CashTemplate;
  // A missing key reads as 1, so a new save counts as the first special until SpecialFinished
  // stores 0.
  IsFirstSpecial = Prefs::getInt(kSpecialSaveKey, 1) == 1;
  scheduleSpawn();
}

void CustomerSpawner::onStart() {
  watchqueue = WatchQueue::Instance();
  invoke(&CustomerSpawner::specialStart, kSpecialStartDelay);
}

void CustomerSpawner::onDestroy() {
  level_.reset();
  if (instance_ == this) {
    instance_.reset();
    CashStack::SceneCashTemplate = nullptr;
  }
}

// ---- the regular cycle ----

void CustomerSpawner::scheduleSpawn() {
  if (rushRunning_) return;               // the rush schedules the cycle again when it ends
  cancelInvoke(&CustomerSpawner::Spawn);  // one pending Spawn at a time
  invoke(&CustomerSpawner::Spawn, std::max(0.0f, SpawnDelay()));
}

bool CustomerSpawner::canSpawnWatcher() const {
  // With a manager its answer is final; the watch queue is asked directly only when there is none.
  if (CustomerManager* m = CustomerManager::Instance()) return m->CanSpawnWatcher();
  WatchQueue* q = watchqueue ? watchqueue.get() : WatchQueue::Instance();
  return q && q->CanSpawnWatcher();
}

void CustomerSpawner::Spawn() {
  const bool buyer = CustomerManager::CanSpawnBuyer();
  const bool watcher = canSpawnWatcher();
  if (buyer && watcher) {
    if (Random::range(0, 2) == 1)
      SpawnBuyer(false);
    else
      SpawnWatcher();
  } else if (buyer) {
    SpawnBuyer(false);
  } else if (watcher) {
    SpawnWatcher();
  }
  // Booked even when nobody could come, so the cycle keeps checking until the limits allow
  // someone.
  scheduleSpawn();
}

bool CustomerSpawner::RollsVIP(float chance, int roll) {
  // Strict comparison against a roll of 0 to 99: a chance of 25 wins on 0 to 24, 0 never wins and
  // 100 always does.
  return chance > static_cast<float>(roll);
}

tp::Customer_Buyer* CustomerSpawner::SpawnBuyer(bool ForceVIP) {
  const float v =
      VIPSpawnChance.evaluate(static_cast<float>(BuyerSpawnCount)) * ShopButton_VIPChance::CurrentMult;
  const int vipRoll = Random::range(0, 100);
  if (RollsVIP(v, vipRoll) || ForceVIP) {
    // The count is of ordinary buyers since the last VIP, and a forced VIP restarts it too.
    BuyerSpawnCount = 0;
    if (warnMissing(Customer_Buyer_VIP, warnedVip_, "Customer_Buyer_VIP")) return nullptr;
    return tp::Customer_Buyer::Spawn(Customer_Buyer_VIP, SpawnPoint(), CashTemplate, false, false);
  }
  BuyerSpawnCount += 1;
  // The chance is read from the curve at the number of persistent buyers already waiting; at 0 no
  // roll can succeed.
  const float p = TutorialLink::AdActivation()
                      ? PersitantCustomerChance.evaluate(static_cast<float>(CustomerManager::BuyerWait))
                      : 0.0f;
  const bool persistent = p > static_cast<float>(Random::range(0, 100));
  return spawnOrdinary(false, persistent);
}

tp::Customer_Buyer* CustomerSpawner::spawnOrdinary(bool LookOnce, bool Persistant) {
  if (warnMissing(Customer_Buyer, warnedBuyer_, "Customer_Buyer")) return nullptr;
  return tp::Customer_Buyer::Spawn(Customer_Buyer, SpawnPoint(), CashTemplate, LookOnce, Persistant);
}

bool CustomerSpawner::warnMissing(const TemplateRef& tpl, bool& warned, const char* field) const {
  if (tpl) return false;
  if (!warned) {
    warned = true;
    spdlog::warn(
        "CustomerSpawner '{}': \"{}\" is not set{}; set it to the customer's template. Until then nobody "
        "of that kind comes",
        object().name(), field, tpl.name.empty() ? "" : " (template '" + tpl.name + "' was not found)");
  }
  return true;
}

Customer* CustomerSpawner::SpawnWatcher() {
  if (warnMissing(Customer_Watcher, warnedWatcher_, "Customer_Watcher")) return nullptr;
  return Customer::Spawn(Customer_Watcher, SpawnPoint(), CashTemplate, false, false);
}

// ---- the tutorial's bunch and the VIP demonstration ----

TimedRoutine CustomerSpawner::BunchSpawnBuyer(int Count) {
  // The size is fixed before the first spawn and capped by the unreserved fish: asking for 5 with
  // 3 free gives 3, and none free skips the loop.
  const int n = std::min(CanFocus ? Count : kLaterBunch, CustomerManager::AvailableFishCount());
  for (int i = 0; i < n; ++i) {
    tp::Customer_Buyer* b = spawnOrdinary(true, false);
    if (i == 0 && CanFocus && b)
      if (CameraFocusManager* f = CameraFocusManager::Instance())
        f->SetTemporaryFocus(&b->object(), {}, kBunchFocusSeconds, kFocusAfterPanel);
    co_await seconds(kBunchGap);
  }
  CanFocus = false;
  scheduleSpawn();
  // A tutorial that held the cycle back also held back the special customer's countdown start.
  if (!specialStarted_ && !isInvoking(&CustomerSpawner::specialStart))
    invoke(&CustomerSpawner::specialStart, kSpecialStartDelay);
}

void CustomerSpawner::OnTutorialTargeted() {
  onTutorialStart_.invoke();
  // The bunch spreads over several gaps; the completion event below does not wait for its end.
  bunchRoutine_ = startRoutine(BunchSpawnBuyer(kTutorialBunch));
  onTutorialComplete_.invoke();
}

void CustomerSpawner::TutorialPrepare() {
  // Drops the pending Spawn and also specialStart, which is why BunchSpawnBuyer books both again.
  cancelInvoke();
}

void CustomerSpawner::VIPtutorial() {
  if (CustomerManager::AvailableFishCount() <= 0) return;
  tp::Customer_Buyer* b = SpawnBuyer(true);
  Viptut = b;
  if (!b) return;
  if (CameraFocusManager* f = CameraFocusManager::Instance())
    f->SetTemporaryFocus(&b->object(), {}, kVipFocusSeconds, kFocusAfterPanel);
  invoke(&CustomerSpawner::vipDropTip, kVipTipDelay);
}

void CustomerSpawner::vipDropTip() {
  tp::Customer_Buyer* b = Viptut.get();
  // The buyer may have gone or been switched off during the delay, and then no tip falls.
  if (b && b->object().activeInHierarchy()) b->DropTip();
}

// ---- the customer rush ----

void CustomerSpawner::CustomerRush() {
  cancelInvoke(&CustomerSpawner::Spawn);
  if (rushRunning_) {
    stopRoutine(rushRoutine_);  // a second boost starts a fresh rush
    // A stopped routine never reaches its own closing lines, so the flag is cleared here.
    rushRunning_ = false;
  }
  rushRoutine_ = startRoutine(rush());
}

CustomerSpawner::RushMix CustomerSpawner::RushCounts(int total, float share, int availableFish) {
  // With total 24 and share 0.75, 10 free fish give 7 buyers and 17 watchers; 40 free fish give
  // 30, cut to 16 by the 70 percent cap, and 8 watchers.
  int buyers = static_cast<int>(std::floor(share * static_cast<float>(std::max(0, availableFish))));
  buyers = std::min(buyers, static_cast<int>(std::floor(static_cast<float>(total) * 0.7f)));
  return RushMix{buyers, total - buyers};
}

TimedRoutine CustomerSpawner::rush() {
  rushRunning_ = true;
  WatchQueue* q = watchqueue ? watchqueue.get() : WatchQueue::Instance();
  if (q) q->IsInRush = true;
  const int total = Random::range(20, 25);
  const float share = Random::range(0.7f, 1.0f);
  auto [buyers, watchers] = RushCounts(total, share, CustomerManager::AvailableFishCount());
  for (int i = 0; i < total; ++i) {
    // Draws without replacement: the odds follow what is left of each kind, so the order is random
    // but the totals come out exactly as RushCounts set them.
    if (Random::range(0, buyers + watchers) < buyers) {
      --buyers;
      spawnOrdinary(false, false);
    } else {
      --watchers;
      SpawnWatcher();
    }
    co_await seconds(kRushGap);
  }
  // Looked up again because the queue may have changed while the routine was suspended.
  if (WatchQueue* wq = watchqueue ? watchqueue.get() : WatchQueue::Instance()) wq->IsInRush = false;
  // Must come before scheduleSpawn, which returns at once while a rush is marked as running.
  rushRunning_ = false;
  scheduleSpawn();
}

// ---- the special customer's countdown ----

void CustomerSpawner::specialStart() {
  specialStarted_ = true;
  CustomerManager* m = CustomerManager::Instance();
  if (m && m->CanSpawnSpecial()) {
    startCountdown();
    return;
  }
  // Too few tanks yet, so each fishing level gained repeats the check; the active() test prevents
  // a second subscription.
  if (PlayerController* p = PlayerController::Instance(); p && !level_.active())
    level_ = p->OnFishingLevelIncrease.subscribe(this, &CustomerSpawner::onFishingLevel);
}

void CustomerSpawner::onFishingLevel(int /*level*/) {
  CustomerManager* m = CustomerManager::Instance();
  if (!m || !m->CanSpawnSpecial()) return;
  startCountdown();
  // Unsubscribing keeps later levels from restarting the countdown.
  level_.reset();
}

void CustomerSpawner::startCountdown() {
  tp::Timer* t = SpecialTimer.get();
  if (!t) {
    if (!warnedTimer_) {
      warnedTimer_ = true;
      spdlog::warn(
          "CustomerSpawner '{}': \"SpecialTimer\" is not set; point it at the special customer's Timer. "
          "No special customer comes until then",
          object().name());
    }
    return;
  }
  // The timer's callback holds a Ref instead of `this`, so it does nothing if the spawner is
  // destroyed first.
  Ref<CustomerSpawner> self(this);
  auto finished = [self] {
    if (CustomerSpawner* s = self.get()) s->invoke(&CustomerSpawner::TimerFinished, kSpecialFinishDelay);
  };
  if (IsFirstSpecial) {
    t->StartTimer(0, 0, 7, kSpecialTimerKey, finished);
  } else {
    // Splits seconds into hours, minutes and seconds: 3725 becomes 1, 2 and 5. A wait of 0 or less
    // counts as 1.
    const int w = std::max(1, SpecialWait);
    t->StartTimer(w / 3600, w / 60 % 60, w % 60, kSpecialTimerKey, finished);
  }
}

void CustomerSpawner::TimerFinished() {
  if (tp::Timer* t = SpecialTimer.get()) t->object().setActive(false);
  if (warnMissing(Customer_Special, warnedSpecial_, "Customer_Special")) return;
  CustomerManager* m = CustomerManager::Instance();
  SceneObject* stand = m ? m->SpecialStand.get() : nullptr;
  if (!stand) {
    spdlog::warn(
        "CustomerSpawner '{}': the scene's CustomerManager has no \"SpecialStand\"; the special customer "
        "appears at the spawn point. Set SpecialStand on the CustomerManager",
        object().name());
  }
  Customer::Spawn(Customer_Special, stand ? stand->position() : SpawnPoint(), CashTemplate, false, false);
}

void CustomerSpawner::SpecialFinished() {
  // Cleared before startCountdown, which reads it to choose between the 7-second first wait and
  // SpecialWait.
  IsFirstSpecial = false;
  Prefs::setInt(kSpecialSaveKey, 0);
  if (tp::Timer* t = SpecialTimer.get()) t->ClearData();
  startCountdown();
}

}  // namespace tp
