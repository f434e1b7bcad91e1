#pragma once
// FishSpawner: keeps fish alive in a body of water. A sea spawner (with Datas) keeps a number of
// fish of each of its kinds, sized by the player's fishing level, and replaces a picked fish after
// RespawnTimer; its population changes only on level events and picks. A tank's spawner has no
// Datas: its owner (an aquarium, a storage) calls Spawn to put a fish of a kind in the tank.
// The spawner owns which of its fish are counted (AvailableFish); the pool owns the fish objects.
//
// Nothing is spawned until the player announces a fishing level: a fresh game at level 0 has an
// empty sea until the first aquarium is unlocked.

#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "core/item_type.h"
#include "fish/tank_calculator.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "platform/time/routine.h"

namespace tp {

class Fish;
class Item;
class ItemTypeData;
struct Template;

/// One kind a sea spawner keeps alive.
struct SpawnData {
  /// The most fish of one kind a spawner keeps alive at one level (each swims and is steered).
  static constexpr int kMaxFishPerLevel = 200;
  ItemType Type = ItemType::ClownFish;
  /// Fish to keep alive at fishing level 1, 2, 3 ...; levels past the end use the last entry;
  /// each 0 to kMaxFishPerLevel.
  std::vector<int> PerLevelCount;

  /// The count for a fishing level (1 or more); 0 when nothing is authored.
  int CountAt(int Level) const;
  static void describe(Fields<SpawnData>& f) {
    f.field("Type", &SpawnData::Type)
        .field("PerLevelCount", &SpawnData::PerLevelCount)
        .between(0, kMaxFishPerLevel);
  }
};

class FishSpawner : public Component {
 public:
  // ---- authored ----
  AssetRef ItemData;               ///< the item table ("asset:items"); the game's table when absent
  Ref<TankCalculator> TargetTank;  ///< where fish are placed and swim
  std::vector<SpawnData> Datas;    ///< kinds kept alive; empty for a tank's spawner
  bool Respawn = false;            ///< replace each fish of this spawner when it is picked
  float RespawnTimer = 5;          ///< seconds before the replacement appears

  // ---- run-time ----
  std::map<ItemType, std::vector<Ref<Fish>>> AvailableFish;  ///< alive per kind, oldest first
  int InRespawnCount = 0;  ///< replacements waiting for their delay, all kinds together

  /// Every sea spawner (non-empty Datas) of the current scene; none until the first one is created
  /// after a scene change. Read by the workers.
  static inline std::optional<std::vector<FishSpawner*>> Spawners;

  /// A fish from `tpl` at a random point of TargetTank, under this spawner, swimming; appended to
  /// AvailableFish when Track. Null when the template makes no fish.
  Fish* Spawn(const Template* tpl, bool Track);
  /// The lowest fishing level among the non-legendary kinds of Datas; the largest int when none.
  int MinLevel();

  /// Brings every kind of Datas to its count for `Level` (see the header of fish_spawner.cpp).
  void checkLevel(int Level);
  void respawn(Item* item);
  /// Drops a picked tracked fish from its kind's list (spawners without Respawn): the pool may hand
  /// the same object out again elsewhere.
  void forget(Item* item);

  void onCreate() override;
  void onDestroy() override;
  static void describe(Schema<FishSpawner>& s) {
    s.field("ItemData", &FishSpawner::ItemData)
        .field("TargetTank", &FishSpawner::TargetTank)
        .field("Datas", &FishSpawner::Datas)
        .field("Respawn", &FishSpawner::Respawn)
        .field("RespawnTimer", &FishSpawner::RespawnTimer)
        .min(0);
  }

  /// Forgets the class-wide list (a new run: tests and tools).
  static void ResetForNewRun() { Spawners.reset(); }

 protected:
  ItemTypeData* table();

 private:
  TimedRoutine respawnAfterDelay(ItemType type);
  void spawnKind(ItemType type, int count);
  bool warnedNoTank_ = false;
};

}  // namespace tp
