#pragma once
// Aquarium: a display tank for one kind of fish, bought through a pay-to-unlock area (ISpendable).
// A carrier walking into its collection zone pours fish of the kind in, one every DepleteRate
// seconds, until the tank is full or the carrier has none left; buyers take fish out. The aquarium
// owns its fish list (oldest first) and the saved count "<WorldKey>Aquarium_<Kind>", and keeps the
// tally of fish in all tanks. It announces a tank filling, emptying and being unlocked (OnFilled,
// OnEmptied, OnUnlocked); the customer registry keeps its lists of tanks from them.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/cached_key.h"
#include "core/i_spendable.h"
#include "core/item_type.h"
#include "fish/customer_stand_point.h"
#include "fish/tank_calculator.h"
#include "platform/anim/clip_player.h"
#include "platform/physics/trigger_zone.h"
#include "platform/render/particle_system.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class Carrier;
class Collider;
class Fish;
class FishSpawner;
class Item;
class ItemTypeData;
struct StandPoint;
struct Template;

class Aquarium : public Component, public ISpendable {
 public:
  // ---- authored ----
  Ref<TankCalculator> Tank;  ///< the water the fish swim in; default the first one in the children
  ItemType FishType = ItemType::ClownFish;  ///< the kind shown; one tank per kind and world (keys the save)
  float DepleteRate = 0.2f;     ///< seconds between two fish poured in, and before advert fish start
  int MaxCount = 10;            ///< capacity in fish, >= 0
  AssetRef ItemData;            ///< the item table ("asset:items"); the game's table when absent
  Ref<TriggerZone> CollectCol;  ///< the collection zone; default the first TriggerZone in the children
  Ref<CustomerStandPoint> PointManager;  ///< where buyers stand to look at this tank
  Ref<Image> Icon;                       ///< shows the kind's icon (on a world canvas); may be absent
  Ref<Text> Name_txt;                    ///< the tank's label: the kind's name ("Sea Horse"); may be absent
  Ref<ParticleSystem> UnlockPS;          ///< played when bought; may be absent
  HyperAudioEvent Open_sfx;              ///< played when bought; empty plays nothing
  Ref<ClipPlayer> UnlockAnim;            ///< its default clip plays when bought; may be absent

  static void describe(Schema<Aquarium>& s) {
    s.field("Tank", &Aquarium::Tank)
        .field("FishType", &Aquarium::FishType)
        .field("DepleteRate", &Aquarium::DepleteRate)
        .min(0)
        .field("MaxCount", &Aquarium::MaxCount)
        .between(0, 1000)
        .field("ItemData", &Aquarium::ItemData)
        .field("CollectCol", &Aquarium::CollectCol)
        .field("PointManager", &Aquarium::PointManager)
        .field("Icon", &Aquarium::Icon)
        .field("Name_txt", &Aquarium::Name_txt)
        .field("UnlockPS", &Aquarium::UnlockPS)
        .field("Open_sfx", &Aquarium::Open_sfx)
        .field("UnlockAnim", &Aquarium::UnlockAnim);
    s.method("Unlock", &Aquarium::Unlock)
        .method("JustUnlocked", &Aquarium::JustUnlocked)
        .method("SpawnADFish", &Aquarium::SpawnADFish)
        .method("SaveData", &Aquarium::SaveData);
  }

  // ---- run-time ----
  std::vector<Ref<Fish>> CurrentFishs;                  ///< fish in the tank, oldest first
  const Template* FishTemplate = nullptr;               ///< the kind's fish template, looked up at onStart
  RoutineHandle CurrentDeplete;                         ///< the running collect routine; invalid when none
  Ref<FishSpawner> Spawner;                             ///< on the same object; makes the fish inside Tank
  Ref<Carrier> CurrentContainer;                        ///< the carrier being emptied
  std::deque<std::function<void()>> PersistantRequest;  ///< buyers waiting for a fish, oldest first

  /// The aquariums unlocked in the current scene, in unlock order; none until the first unlock, and
  /// none again after the scene-change broadcast.
  static inline std::optional<std::vector<Ref<Aquarium>>> Aquariums;

  /// Fish in all the tanks of the scene (those switched off not counted); set to 0 by the
  /// customer registry's scene-change reset (ResetTally).
  static inline int FishInTanks = 0;
  /// FishInTanks to 0, for a new scene. Each tank then takes off the tally only fish it added
  /// since: the tanks of the scene being left are switched off after the reset, and taking their
  /// fish off again would leave the next scene's tally below its real count (no buyer comes while
  /// the tally says no fish are free).
  static void ResetTally();
  /// A tank got its first fish / lost its last one (taken out, or switched off).
  static inline Event<Aquarium&> OnFilled;
  static inline Event<Aquarium&> OnEmptied;
  /// A tank was unlocked, once per tank and scene.
  static inline Event<Aquarium&> OnUnlocked;

  // ---- constants of the pouring ----
  static constexpr int kPourVibrationMs = 12;  ///< one buzz per poured fish
  static constexpr float kFlightSizeIncrease = 0.3f;
  static constexpr float kFlightArcHeight = 9;  ///< metres, apex of a fish's flight into the tank
  static constexpr float kAdFishLift = 12;      ///< metres an advert fish starts above its spawn point
  static constexpr float kAdFishGapMin = 0.1f;  ///< seconds between advert fish, both ends included
  static constexpr float kAdFishGapMax = 0.25f;
  static constexpr int kBuyerLimitPerTank = 3;  ///< buyers one more unlocked tank lets in

  // ---- fish in and out ----
  /// Puts the fish in this tank: swims in Tank, can no longer be caught, appended to CurrentFishs.
  /// The first fish raises OnFilled; adds 1 to FishInTanks.
  void AddFish(Fish& fish);
  bool HasFish() const;
  /// Removes and returns the oldest fish; the last one makes the tank unfilled. Only when HasFish().
  Fish* GetFish();
  /// MaxCount minus the fish in the tank (negative when a save held more than the capacity).
  int FreeSpace() const;
  int FishCount() const;
  /// The next stand point of PointManager; a default point (no aquarium) when none is authored.
  StandPoint GetStandPoint();
  /// A waiting buyer's callback, called once when a fish lands in the tank.
  void EnqueuePersitant(std::function<void()> callback);
  /// Adds up to Count fish (as many as there is room for DepleteRate seconds from now) that drop
  /// in from above: the showcase panel's and the rewarded fish offer's reward.
  void SpawnADFish(int Count);
  bool Depleting() const { return routineRunning(CurrentDeplete); }

  // ---- ISpendable ----
  void Unlock(bool Active) override;
  void JustUnlocked() override;
  /// A tank found paid at start: buying it raised the fishing level to its kind's level (each tank
  /// bought is one level, and a world's tanks hold the kinds of its levels in order), so a saved
  /// level below that lost the raise to a quit in an older version. It is raised to the kind's
  /// level, saved at once and logged; a sound save is left as it is.
  void Restored() override;

  /// "<WorldKey>Aquarium_<Kind>": int, the fish in the tank.
  const std::string& SaveKey() const;
  void SaveData();

  /// Forgets the class-wide list (a new run: tests and tools).
  static void ResetForNewRun() { Aquariums.reset(); }

  void onStart() override;
  /// Switched off (locked again), the tank's fish go back to their pool: it keeps their number and
  /// brings as many back when switched on, so it never lists fish the pool may hand out elsewhere.
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  /// The end of every collect routine (also one that poured nothing). Nothing here.
  virtual void OnFullDeplete() {}
  ItemTypeData* table() const;

 private:
  mutable CachedKey saveKey_;  // SaveKey(), kept between saves
  void collectEnter(Collider& other);
  TimedRoutine collect(int Count);
  TimedRoutine adFish(int Count);
  TimedRoutine openEffects();
  void OnFishReach(Item& fish);
  void CallFishCollect();
  void sendFlying(Fish& fish);
  Fish* madeAt(const Vec3& worldPos);
  static void resetAquariums() { Aquariums.reset(); }

  void spawnSaved(int count);

  Subscription collect_;  // CollectCol's OnEnter
  Subscription save_;     // LevelLoad::OnSaveData
  bool started_ = false;
  int parked_ = 0;  // fish of a switched-off tank, waiting to come back
  // this tank's share of FishInTanks since the tally's last reset (ResetTally)
  void syncTally();
  static inline int tallyEpoch_ = 0;
  int epoch_ = 0;
  int tallied_ = 0;
};

}  // namespace tp
