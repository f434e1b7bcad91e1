#pragma once
// Aquarium_legendary: the tank of legendary fish. A carrier walking into its zone pours in every
// legendary fish it carries, one every DepleteRate seconds, kind by kind in the item table's
// legendary order; capacity never stops the pouring, a fish beyond MaxCount pushes the oldest out
// (back to its pool). How many fish it shows decides how many watchers may look at once
// (WatchPerFish, summed over the scene's legendary tanks into WatchAllowance()). Every fish put in,
// loaded ones included, is announced on OnFishCollect and recorded in the collection
// (CollectionBook); the end of a pouring is announced on OnFullDeplete. Both events are class-wide
// and emptied on every scene change.
//
// Saved per world: "<WorldKey>Legendary_<Kind>" (int), the fish of each kind the tank holds; a
// kind whose last fish was pushed out is written 0, so a restart never brings back fish that left.
//
// Kinds narrows the tank to some legendary kinds (the exhibition hall has one tank a kind); empty
// takes them all. A ShowCollected tank (the hall's) is stocked from the collection: at start it
// shows one fish of every collected kind of its list that it holds none of.
//
// As a tutorial step ("dropdolphin") it points at the drop zone once the player carries a
// legendary fish, and completes on the first pouring, showing the watch queue (FocusTarget).

#include <string>
#include <vector>

#include "core/i_tutorial_target.h"
#include "core/item_type.h"
#include "fish/tank_calculator.h"
#include "platform/physics/trigger_zone.h"
#include "platform/render/particle_system.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"

namespace tp {

class Carrier;
class Collider;
class Fish;
class FishSpawner;
class Item;
class ItemTypeData;

class Aquarium_legendary : public Component, public ITutorialTarget {
 public:
  // ---- authored ----
  Ref<TankCalculator> Tank;       ///< the water the fish swim in; default the first one in the children
  float DepleteRate = 0.3f;       ///< seconds between two fish taken from the carrier, >= 0
  int MaxCount = 3;               ///< capacity in fish, >= 1; a new fish beyond it pushes the oldest out
  AssetRef ItemData;              ///< the item table; its LegendaryTypes give kinds and order
  std::vector<int> WatchPerFish;  ///< watchers allowed at 0, 1, ... MaxCount fish (MaxCount + 1 entries)
  Ref<ParticleSystem> DropZone;   ///< glowing marker in front of the tank; may be absent
  Ref<TriggerZone> CollectCol;    ///< the pouring zone; default the first TriggerZone in the children
  std::vector<ItemType> Kinds;    ///< the legendary kinds it takes; empty: every legendary kind
  bool ShowCollected = false;     ///< stocked from the collection (the exhibition hall)
  Ref<SceneObject> FocusTarget;   ///< what the camera shows when the tutorial pouring starts (the queue)

  static void describe(Schema<Aquarium_legendary>& s) {
    s.field("Tank", &Aquarium_legendary::Tank)
        .field("DepleteRate", &Aquarium_legendary::DepleteRate)
        .min(0)
        .field("MaxCount", &Aquarium_legendary::MaxCount)
        .between(1, 1000)
        .field("ItemData", &Aquarium_legendary::ItemData)
        .field("WatchPerFish", &Aquarium_legendary::WatchPerFish)
        .field("DropZone", &Aquarium_legendary::DropZone)
        .field("CollectCol", &Aquarium_legendary::CollectCol)
        .field("Kinds", &Aquarium_legendary::Kinds)
        .field("ShowCollected", &Aquarium_legendary::ShowCollected)
        .field("FocusTarget", &Aquarium_legendary::FocusTarget);
    s.method("Unlock", &Aquarium_legendary::Unlock)
        .method("JustUnlocked", &Aquarium_legendary::JustUnlocked)
        .method("Upgrade", &Aquarium_legendary::Upgrade)
        .method("SaveData", &Aquarium_legendary::SaveData);
  }

  // ---- class-wide (emptied by the scene-change broadcast) ----
  /// A legendary fish was put into a tank (poured, loaded or stocked): its kind.
  static inline Event<ItemType> OnFishCollect;
  /// A pouring is over.
  static inline Event<> OnFullDeplete;
  /// Watchers the scene's legendary tanks allow at once: the sum of each active tank's
  /// WatchPerFish entry at its fish count (0 with none). Read by the watch queue through the
  /// customer registry.
  static int WatchAllowance();
  /// The scene's switched-on legendary tanks, in the order they were switched on.
  static const std::vector<Aquarium_legendary*>& Active() { return active_; }

  static constexpr float kFlightSizeIncrease = 0.3f;
  static constexpr float kFlightArcHeight = 11;  ///< metres, apex of a fish's flight into the tank
  static constexpr float kTutorialFocusDelay = 0.5f;
  static constexpr float kTutorialFocusSeconds = 2;
  static constexpr float kTutorialFocusAfterPanels = 0.2f;
  static constexpr float kTutorialDepleteDelay = 2.7f;  ///< the tutorial's OnFullDeplete, after entry

  // ---- fish in and out ----
  /// Puts the fish in: the oldest goes back to its pool first when MaxCount are held. Swims in
  /// Tank, cannot be caught, updates the allowance, raises OnFishCollect, records the kind.
  void AddFish(Fish& fish);
  bool HasFish() const { return !CurrentFishs.empty(); }
  /// Removes and returns the oldest fish (null when none) and updates the allowance.
  Fish* GetFish();
  int FishCount() const { return static_cast<int>(CurrentFishs.size()); }
  /// Fish of `kind` held now.
  int CountOf(ItemType kind) const;
  /// Whether the tank takes `kind`: legendary, and in Kinds when Kinds is set.
  bool Takes(ItemType kind) const;
  /// The legendary kinds it takes, in the table's order, each once.
  const std::vector<ItemType>& TakenKinds() const { return kinds_; }
  /// WatchPerFish at the fish held now (its last entry beyond its end, 0 when empty).
  int Allowance() const;
  bool Depleting() const { return routineRunning(CurrentDeplete); }
  bool DropZonePlaying() const;

  /// The player's inventory changed: lights the drop zone when a legendary fish came aboard.
  void CheckDropPoint(ItemType type, int Count);

  // ---- unlocking (called by authored wiring; not an ISpendable) ----
  void Unlock(bool Active) { object().setActive(Active); }
  void JustUnlocked() { Unlock(true); }
  void Upgrade(bool) {}

  /// "<WorldKey>Legendary_<Kind>".
  static std::string SaveKey(ItemType kind);
  void SaveData();

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutorialType::LineArrow; }
  Vec3 BasePoint() const override;
  std::string EventName() const override { return "dropdolphin"; }
  Vec2 PointerAreaSize() const override { return Vec2(1, 1); }
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  void OnTutorialTargeted() override;
  void TutorialPrepare() override {}
  bool InTutorial() const { return inTutorial_; }

  void onCreate() override;
  void onStart() override;
  /// Switched off, its fish go back to their pool and it leaves the allowance; switched on
  /// again it shows the same fish again.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // ---- run-time ----
  std::vector<Ref<Fish>> CurrentFishs;  ///< fish in the tank, oldest first
  RoutineHandle CurrentDeplete;         ///< the running collect routine; invalid when none
  Ref<Carrier> CurrentContainer;        ///< the carrier being emptied
  Ref<FishSpawner> Spawner;             ///< on the same object; makes the fish inside Tank

  /// Empties the class-wide events (the scene-change handler; tests).
  static void ResetClassWide();

 private:
  ItemTypeData* table() const;
  void collectEnter(Collider& other);
  void collectExit(Collider& other);
  TimedRoutine collect();
  TimedRoutine tutorialPour();
  void sendFlying(Fish& fish);
  void spawnKind(ItemType kind, int count);
  void tutorialInventory(ItemType type, int Count);
  void startTutorial();
  bool playerCarriesLegendary() const;

  std::vector<ItemType> kinds_;
  std::vector<std::pair<ItemType, int>> parked_;  // fish of a switched-off tank, by kind
  bool started_ = false;
  bool inTutorial_ = false;
  bool tutorialDepletePending_ = false;
  Subscription inventory_;     // the player's OnInventoryUpdate -> CheckDropPoint
  Subscription tutorialWait_;  // the player's OnInventoryUpdate, while the step waits for a catch
  Subscription enter_, exit_;  // CollectCol's reports
  Subscription save_;          // LevelLoad::OnSaveData
  Event<> onTutorialStart_;
  Event<> onTutorialComplete_;

  static inline std::vector<Aquarium_legendary*> active_;  // enabled tanks: in at onEnable, out at onDisable
};

}  // namespace tp
