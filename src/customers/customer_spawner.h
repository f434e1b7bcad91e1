#pragma once
// CustomerSpawner: the one source of customers in a world scene. A self-rescheduling cycle sends a
// buyer or a watcher every SpawnDelay seconds (shorter the more fish wait unreserved), makes some
// buyers VIPs by a chance curve and some persistent by another, and runs the special modes: the
// tutorial's bunch of buyers, the VIP demonstration, the customer-rush boost and the special
// customer's countdown. CustomerManager's counters decide who may come; the spawner only chooses.
//
// At most one regular Spawn is pending at a time; the bunch and the rush replace it while they run
// and schedule it again when they end; TutorialPrepare cancels it until the tutorial step arrives.
//
// Saved: "SpecialCustomer_Timer" (global bool as int 1/0, default 1): the first special customer
// has not finished yet, so the next countdown is the short first one (7 s) instead of SpecialWait. The
// countdown itself is SpecialTimer's, under the timer key "SpecialC".

#include <string>

#include "core/i_tutorial_target.h"
#include "core/timer.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/curve.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"

namespace tp {

class Customer;
class Customer_Buyer;
class SceneObject;
class WatchQueue;

class CustomerSpawner : public Component, public ITutorialTarget {
 public:
  /// The spawner of the current scene, set at onCreate; null when the scene has none.
  static CustomerSpawner* Instance() { return instance_.get(); }

  // ---- authored ----
  TemplateRef Customer_Buyer;      ///< ordinary buyer; none: no buyer comes (logged once)
  TemplateRef Customer_Buyer_VIP;  ///< VIP buyer; none: no VIP comes (logged once)
  TemplateRef Customer_Watcher;    ///< watcher; none: no watcher comes (logged once)
  TemplateRef Customer_Special;    ///< special customer; none: the countdown ends with nobody (logged once)
  tp::Curve VIPSpawnChance;        ///< VIP chance in percent, by ordinary buyers since the last VIP
  tp::Curve PersitantCustomerChance;  ///< persistent-buyer chance in percent, by CustomerManager::BuyerWait
  TemplateRef CashTemplate;           ///< cash note handed to every customer for its payment
  Vec2 SpawnRate{4, 6};               ///< seconds, [min, max] of the base spawn interval
  float TimePerStand = 0.5f;          ///< seconds taken off the interval per available fish, >= 0
  Ref<SceneObject> SpawnPoint_;       ///< where customers appear; none: the spawner's own object
  Ref<tp::Timer> SpecialTimer;        ///< the special customer's countdown; none: no special customers
  /// Seconds between a special customer leaving and the next one (every one after the first, which
  /// comes after 7 s), >= 1. Default 4 h; a world may ask for its quests more often.
  int SpecialWait = 4 * 3600;

  // ---- run-time ----
  int BuyerSpawnCount = 0;         ///< ordinary buyers spawned since the last VIP
  Ref<WatchQueue> watchqueue;      ///< WatchQueue::Instance(), kept at onStart
  bool CanFocus = true;            ///< the first bunch of buyers has not been spawned yet
  Ref<tp::Customer_Buyer> Viptut;  ///< the VIP of the VIP demonstration
  /// "SpecialCustomer_Timer": the first special customer has not finished yet.
  bool IsFirstSpecial = true;

  static constexpr const char* kSpecialSaveKey = "SpecialCustomer_Timer";
  static constexpr const char* kSpecialTimerKey = "SpecialC";
  /// Half the spread of spawn points along the world forward axis, metres.
  static constexpr float kSpawnSpread = 1.5f;
  static constexpr int kTutorialBunch = 5;  ///< buyers the tutorial step asks for
  static constexpr int kLaterBunch = 3;     ///< buyers of every later bunch
  static constexpr float kBunchGap = 0.3f;  ///< seconds between buyers of a bunch
  static constexpr float kRushGap = 0.15f;  ///< seconds between customers of a rush
  static constexpr float kBunchFocusSeconds = 2, kVipFocusSeconds = 3, kFocusAfterPanel = 0.2f;
  static constexpr float kVipTipDelay = 1.5f;  ///< seconds from the demonstration VIP to its tip
  static constexpr float kSpecialStartDelay = 0.1f;
  static constexpr float kSpecialFinishDelay = 0.2f;

  // ---- derived ----
  /// SpawnPoint_'s position moved along the world forward axis by a random [-1.5, 1.5] m.
  Vec3 SpawnPoint() const;
  /// A random [SpawnRate.x, SpawnRate.y] minus TimePerStand per available fish; may be <= 0
  /// (the next spawn then comes on the next frame).
  float SpawnDelay() const;

  // ---- operations ----
  /// One regular cycle: a buyer or a watcher as the registry allows, then the next one scheduled.
  void Spawn();
  /// A buyer at SpawnPoint: a VIP by the chance curve (or always with ForceVIP), else an ordinary
  /// buyer, persistent by its chance once adverts are active. Null when the template is missing.
  tp::Customer_Buyer* SpawnBuyer(bool ForceVIP);
  /// A watcher at SpawnPoint; null (logged once) without a watcher template.
  Customer* SpawnWatcher();
  /// The tutorial's bunch: Count buyers the first time (CanFocus), 3 afterwards, never more than
  /// the available fish, 0.3 s apart; the first of the first bunch gets the camera. Restarts the cycle.
  TimedRoutine BunchSpawnBuyer(int Count);
  /// The customer-rush boost: 20 to 24 customers 0.15 s apart, buyers for most of the available
  /// fish and watchers for the rest, the regular cycle paused meanwhile.
  void CustomerRush();
  /// The VIP demonstration: a VIP now (when a fish is available) that drops its tip 1.5 s later.
  void VIPtutorial();
  /// Called by a special customer when it leaves: the next countdown is the long one.
  void SpecialFinished();
  /// The countdown has run out (0.2 s after its finish): hides the timer, sends the special customer.
  void TimerFinished();

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutorialType::Line; }
  Vec3 BasePoint() const override;
  std::string EventName() const override { return CanFocus ? "Customers1" : "Customers2"; }
  Vec2 PointerAreaSize() const override { return Vec2(1, 1); }
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  void OnTutorialTargeted() override;
  void TutorialPrepare() override;

  static void describe(Schema<CustomerSpawner>& s) {
    s.order(-40);  // publishes Instance() before the scene's other components start
    s.field("Customer_Buyer", &CustomerSpawner::Customer_Buyer);
    s.field("Customer_Buyer_VIP", &CustomerSpawner::Customer_Buyer_VIP);
    s.field("Customer_Watcher", &CustomerSpawner::Customer_Watcher);
    s.field("Customer_Special", &CustomerSpawner::Customer_Special);
    s.field("VIPSpawnChance", &CustomerSpawner::VIPSpawnChance);
    s.field("PersitantCustomerChance", &CustomerSpawner::PersitantCustomerChance);
    s.field("CashTemplate", &CustomerSpawner::CashTemplate);
    s.field("SpawnRate", &CustomerSpawner::SpawnRate).above(0);
    s.field("TimePerStand", &CustomerSpawner::TimePerStand).min(0);
    s.field("_SpawnPoint", &CustomerSpawner::SpawnPoint_);
    s.field("SpecialTimer", &CustomerSpawner::SpecialTimer);
    s.field("SpecialWait", &CustomerSpawner::SpecialWait).min(1);
    s.method("CustomerRush", &CustomerSpawner::CustomerRush);
    s.method("VIPtutorial", &CustomerSpawner::VIPtutorial);
    s.method("SpecialFinished", &CustomerSpawner::SpecialFinished);
  }
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  /// Whether the rush routine runs (for tests and the autopilot).
  bool InRush() const { return rushRunning_; }

  /// The VIP roll: a VIP comes when the chance (percent) is above the roll, an integer of [0, 100).
  static bool RollsVIP(float chance, int roll);
  /// A rush's mix for `total` customers: floor(share x available fish) buyers, at most
  /// floor(total x 0.7), and watchers for the rest. `share` is drawn from [0.7, 1].
  struct RushMix {
    int buyers = 0, watchers = 0;
  };
  static RushMix RushCounts(int total, float share, int availableFish);

 private:
  void scheduleSpawn();
  tp::Customer_Buyer* spawnOrdinary(bool LookOnce, bool Persistant);
  bool canSpawnWatcher() const;
  void specialStart();
  void startCountdown();
  void onFishingLevel(int level);
  void countdownFinished();
  void vipDropTip();
  TimedRoutine rush();
  bool warnMissing(const TemplateRef& tpl, bool& warned, const char* field) const;

  Event<> onTutorialStart_, onTutorialComplete_;
  RoutineHandle rushRoutine_, bunchRoutine_;
  bool rushRunning_ = false;
  Subscription level_;           // the player's OnFishingLevelIncrease, while a special customer waits for it
  bool specialStarted_ = false;  // the special customer's start has run in this scene
  mutable bool warnedBuyer_ = false, warnedVip_ = false, warnedWatcher_ = false, warnedSpecial_ = false,
               warnedTimer_ = false;

 private:
  static inline Ref<CustomerSpawner> instance_;  // weak: null once the published one is destroyed
};

}  // namespace tp
