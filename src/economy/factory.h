#pragma once
// Factory: a pay-to-unlock building that produces one item every SpawnRate seconds into its
// spawner (usually a grid), faster and with more room at higher levels. Hidden until its area is
// paid; once unlocked it works while the spawner has room and waits — timer frozen, working
// animation stopped, warning icon up — while the spawner is full, until a pick-up frees a place.
// A starting pile (StartResource) is laid out the first time it is unlocked.
//
// What it produced is saved by its spawner (a grid keeps its count); the area's save says whether
// it is bought; the production timer starts from 0 at every load.

#include <vector>

#include "economy/upgradable_building.h"
#include "items/item_spawner.h"
#include "items/start_resource.h"
#include "platform/anim/clip_player.h"
#include "platform/render/particle_system.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Factory : public UpgradableBuilding {
 public:
  // ---- authored ----
  Ref<ItemSpawner> Spawner;          ///< where the products go; required
  std::vector<float> SpawnRates{5};  ///< seconds per item, per level (0-based); each > 0
  std::vector<int> StorageMax{4};    ///< usable places of the spawner, per level
  std::vector<int> ContainerMax;     ///< per level; not read
  Ref<SceneObject> WarningIcon;      ///< shown while the factory waits for room; may be unset
  Ref<ClipPlayer> Anim;              ///< the working animation (its speed stops and starts); may be unset
  Ref<ClipPlayer> UnlockAnim;        ///< its default clip plays when bought; may be unset
  Ref<ParticleSystem> UnlockPs;      ///< played when bought; may be unset
  Ref<SceneObject> Pushobject;       ///< shown once bought; may be unset
  Ref<StartResource> StartResource_;  ///< the starting pile; may be unset
  bool NeedsResource = false;        ///< not read

  static void describe(Schema<Factory>& s) {
    describeBuilding(s);
    s.field("Spawner", &Factory::Spawner)
        .required()
        .field("SpawnRates", &Factory::SpawnRates)
        .field("StorageMax", &Factory::StorageMax)
        .field("ContainerMax", &Factory::ContainerMax)
        .field("WarningIcon", &Factory::WarningIcon)
        .field("Anim", &Factory::Anim)
        .field("UnlockAnim", &Factory::UnlockAnim)
        .field("UnlockPs", &Factory::UnlockPs)
        .field("Pushobject", &Factory::Pushobject)
        .field("StartResource", &Factory::StartResource_)
        .field("NeedsResource", &Factory::NeedsResource);
    s.method("StopWorking", &Factory::StopWorking).method("FreedUp", &Factory::FreedUp);
  }

  // ---- reads ----
  /// Seconds per item at the current level (the last authored rate past the end; 0 with none).
  float SpawnRate() const;
  float GetSpawnTimer() const { return SpawnTimer; }
  bool IsStopped() const { return stopped_; }
  bool GetHasUsedMaterial() const { return HasUsedMaterial; }

  // ---- UpgradableBuilding ----
  /// The spawner's usable places become StorageMax of `Level`; above level 0 the working
  /// animation speeds up by the ratio of the two rates.
  void SetLevel(int Level) override;

  // ---- ISpendable ----
  /// Shows or hides the building; shown, it starts working (timer 0, level 0, spawner restored,
  /// waiting if full) and lays out its starting pile.
  void Unlock(bool Active) override;
  /// The first purchase: OnActive, Unlock(true), the unlock clip and effect, Pushobject shown.
  void JustUnlocked() override;

  /// Stops (true) or restarts the working animation; the warning icon shows while stopped.
  void StopWorking(bool stop);
  /// The spawner has room again: work on.
  void FreedUp();

  void onCreate() override;
  void tick() override;
  void onDestroy() override;

 private:
  void waitForRoom();
  float SpawnTimer = 0;
  bool HasUsedMaterial = false;
  bool stopped_ = false;
  Subscription freeing_;  // Spawner->OnFreeingUp while waiting
};

}  // namespace tp
