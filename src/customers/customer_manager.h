#pragma once
// CustomerManager: the per-scene customer registry. It owns the lists of unlocked and filled
// aquariums (kept from the aquariums' OnFilled, OnEmptied and OnUnlocked), the watchers' stand
// points, and the scene's exit, special stand and cashier. The class-wide counters decide whether
// more customers may come; buyers and the spawner move them, every unlocked tank lets 3 more buyers
// in, and the scene-change broadcast sets them all to 0.

#include <vector>

#include "customers/cashier.h"
#include "fish/aquarium.h"
#include "fish/aquarium_legendary.h"
#include "fish/stand_point.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class SceneObject;
class WatchQueue;

class CustomerManager : public Component {
 public:
  /// The registry of the current scene, set at onCreate; null when the scene has none.
  static CustomerManager* Instance() { return instance_.get(); }

  // ---- class-wide counters (reset to 0 by LevelLoad::OnSceneChange) ----
  static inline int& FishCount = Aquarium::FishInTanks;  ///< fish in all aquariums (the tanks' own tally)
  static inline int FishRequestCount = 0;                ///< fish reserved by buyers still choosing
  static inline int CurrentBuyerCount = 0;               ///< buyers that have not paid yet
  static inline int BuyerTotalLimit = 0;                 ///< most buyers at once (+3 per unlocked aquarium)
  static inline int BuyerWait = 0;                       ///< persistent buyers waiting at an empty tank
  /// Bumped by every ResetCounters: a customer gives back only what it took since the last reset.
  static inline int ResetEpoch = 0;

  // ---- authored ----
  Ref<SceneObject> ExitPoint;     ///< where leaving customers walk to
  Ref<SceneObject> SpecialStand;  ///< where special customers appear
  Ref<Cashier> BuyCashier;        ///< the cashier buyers pay at

  // ---- run-time ----
  std::vector<StandPoint> WatchPoints;         ///< the watchers' points, shuffled; handed out in turn
  std::vector<Ref<Aquarium>> FilledAquariums;  ///< unlocked tanks holding at least one fish
  std::vector<Ref<Aquarium>> AllAquariums;     ///< every unlocked tank
  Ref<WatchQueue> Queue;                       ///< WatchQueue::Instance(), kept at onStart

  /// Watchers that may watch at once: what the scene's legendary tanks allow for the fish they
  /// show (Aquarium_legendary::WatchAllowance); 0 with no legendary tank.
  static int LegendaryAquariumLimit() { return Aquarium_legendary::WatchAllowance(); }
  /// FishCount - FishRequestCount: fish no buyer has reserved yet.
  static int AvailableFishCount();
  /// A fish is left to reserve and fewer buyers than BuyerTotalLimit have not paid.
  static bool CanSpawnBuyer();
  /// The watch queue's say; false without a watch queue.
  bool CanSpawnWatcher() const;
  /// More than 2 aquariums are unlocked.
  bool CanSpawnSpecial() const;

  /// Whether GetStand(Filled) has a tank to pick from (a list emptied of destroyed tanks counts as empty).
  bool HasStand(bool Filled);
  /// The next stand point of a tank picked uniformly from FilledAquariums (Filled) or
  /// AllAquariums. The list must not be empty (ask HasStand); an empty one asserts and gives a
  /// default point with no aquarium.
  StandPoint GetStand(bool Filled);
  /// The tank got its first fish / lost its last: added to / removed from FilledAquariums (once).
  void AddAquarium(Aquarium& a);
  void RemoveAquarium(Aquarium& a);
  /// The tank was unlocked: added to AllAquariums (once). Called by Aquarium::Unlock.
  void AddUnlocked(Aquarium& a);
  /// BuyerTotalLimit += 3.
  static void IncreaseBuyerLimit();
  /// Puts all `points` into WatchPoints in random order (replacing what was there).
  void SetWatchStand(const std::vector<StandPoint>& points);
  /// The next watch point, cycling; a default point when none were given.
  StandPoint GetStand_Watch();

  /// All five counters to 0 (the scene-change broadcast's handler).
  static void ResetCounters();
  /// Starts following the aquariums' announcements: a filled, emptied or unlocked tank goes to the
  /// lists of the current registry (if any), and an unlocked one raises BuyerTotalLimit. Once per
  /// process; the module's registration calls it.
  static void FollowAquariums();

  static void describe(Schema<CustomerManager>& s) {
    s.order(-50);
    s.field("ExitPoint", &CustomerManager::ExitPoint);
    s.field("SpecialStand", &CustomerManager::SpecialStand);
    s.field("BuyCashier", &CustomerManager::BuyCashier);
  }
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  std::vector<Ref<Aquarium>>& listOf(bool Filled);
  Subscription sceneChange_;  // LevelLoad::OnSceneChange -> ResetCounters
  size_t nextWatch_ = 0;      // the watch point handed out next (cycling without moving the list)

 private:
  static inline Ref<CustomerManager> instance_;  // weak: null once the published one is destroyed
};

}  // namespace tp
