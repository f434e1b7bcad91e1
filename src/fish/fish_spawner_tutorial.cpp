/*
 * Runs a catch-some-fish tutorial step from targeting to completion. OnTutorialTargeted starts the
 * step at once or leaves CheckLevel waiting for the needed fishing level; startStep then restores
 * the saved count, spawns the fish and subscribes to the inventory and save events. From there two
 * paths run side by side: FishCollected only moves the pointer to another fish, while
 * CheckPlayerInventory does the counting and ends the step.
 */
#include "fish/fish_spawner_tutorial.h"

#include <algorithm>

#include "core/item_type_data.h"
#include "core/level_load.h"
#include "fish/fish.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/player_controller.h"

namespace tp {

// Does not call the base version, which is what would list this spawner in Spawners and subscribe
// it to checkLevel.
void FishSpawner_Tutorial::onCreate() {
  AvailableFish.clear();
}

void FishSpawner_Tutorial::onDestroy() {
  // Which of these handlers is registered depends on how far the step got, so all three are
  // withdrawn.
  if (PlayerController* player = PlayerController::Instance()) {
    player->OnFishingLevelIncrease.remove(this, &FishSpawner_Tutorial::CheckLevel);
    player->OnInventoryUpdate.remove(this, &FishSpawner_Tutorial::CheckPlayerInventory);
  }
  LevelLoad::OnSaveData.remove(this, &FishSpawner_Tutorial::Save);
}

std::string FishSpawner_Tutorial::SaveKey() const {
  if (Datas.empty()) return {};
  return "Catch_" + std::string(itemTypeName(Datas.front().Type));
}

int FishSpawner_Tutorial::neededLevel() {
  ItemTypeData* t = table();
  // Without Datas or an item table this gives 0, so the level does not hold the step back.
  return Datas.empty() || !t ? 0 : t->GetLevel(Datas.front().Type);
}

Vec3 FishSpawner_Tutorial::BasePoint() const {
  if (Fish* f = CurrentFish.get()) return f->object().position();
  return object().position();
}

void FishSpawner_Tutorial::OnTutorialTargeted() {
  PlayerController* player = PlayerController::Instance();
  if (!player) return;
  if (player->FishingLevel >= neededLevel())
    startStep();
  else
    player->OnFishingLevelIncrease.add(this, &FishSpawner_Tutorial::CheckLevel);
}

void FishSpawner_Tutorial::CheckLevel(int Level) {
  if (Level < neededLevel()) return;
  // Withdrawn before the step starts, so a later level rise cannot start it again and spawn a
  // second set of fish.
  if (PlayerController* player = PlayerController::Instance())
    player->OnFishingLevelIncrease.remove(this, &FishSpawner_Tutorial::CheckLevel);
  startStep();
}

void FishSpawner_Tutorial::startStep() {
  if (Datas.empty()) return;  // nothing to catch: the step never starts
  PlayerController* player = PlayerController::Instance();
  const ItemType first = Datas.front().Type;
  CurrentCollectCount = Prefs::getInt(SaveKey(), 0);
  // The baseline for counting: with 2 already carried, only a rise to 3 or more counts as a catch.
  if (player && player->HasItem(first)) PreCount = player->ItemCount(first);

  ItemTypeData* t = table();
  for (const SpawnData& d : Datas) {
    const Template* tpl = t ? t->GetTemplate(d.Type) : nullptr;
    if (!tpl) continue;
    // Only the first entry is used, whatever the player's level: {3, 5} gives 3 fish even at level
    // 2.
    const int count = d.PerLevelCount.empty() ? 0 : d.PerLevelCount.front();
    for (int i = 0; i < count; ++i) {
      Fish* fish = Spawn(tpl, false);
      if (!fish) break;
      // Replaces the callback Spawn sets when Respawn is on, so a caught tutorial fish is not
      // replaced. The Ref covers a fish that outlives this spawner.
      fish->OnPick = [self = Ref<FishSpawner_Tutorial>(this)](Item& i) {
        if (FishSpawner_Tutorial* s = self.get()) s->FishCollected(&i);
      };
      if (ForceJump) fish->SetForceJump();
      if (!SfX.empty()) {
        AudioSource* sound = fish->object().getComponent<AudioSource>();
        if (!sound) sound = fish->object().addComponent<AudioSource>();
        sound->Clip = SfX;
        sound->Loop = true;
        sound->Play();
      }
      SpawnedFishes.push_back(fish);
    }
  }
  if (player) player->OnInventoryUpdate.add(this, &FishSpawner_Tutorial::CheckPlayerInventory);
  LevelLoad::OnSaveData.add(this, &FishSpawner_Tutorial::Save);
  CurrentFish = SpawnedFishes.empty() ? nullptr : SpawnedFishes.front().get();
  // Raised last, so a listener that asks for BasePoint already gets the first fish's position.
  onTutorialStart_();
}

void FishSpawner_Tutorial::FishCollected(Item* item) {
  if (!item) return;
  // The sound belongs to the tutorial, not to the pooled fish that may swim elsewhere later.
  if (AudioSource* sound = item->object().getComponent<AudioSource>()) {
    sound->Stop();
    world().destroy(sound);
  }
  auto it = std::find_if(SpawnedFishes.begin(), SpawnedFishes.end(),
                         [item](const Ref<Fish>& f) { return f.get() == item; });
  if (it == SpawnedFishes.end()) return;
  const bool wasCurrent = CurrentFish.get() == item;
  it = SpawnedFishes.erase(it);
  std::erase_if(SpawnedFishes, [](const Ref<Fish>& f) { return !f; });
  // Catching a fish other than the one pointed at leaves the pointer where it is.
  if (!wasCurrent) return;
  // The next one in spawn order, or the first left when the caught one was the last.
  Fish* next = nullptr;
  for (const Ref<Fish>& f : SpawnedFishes)
    if (f.get()) {
      next = f.get();
      break;
    }
  CurrentFish = next;
}

void FishSpawner_Tutorial::CheckPlayerInventory(ItemType type, int count) {
  if (Datas.empty() || type != Datas.front().Type) return;
  if (count > PreCount) ++CurrentCollectCount;  // one per rise, however large
  // Falls are recorded too, so a catch after unloading counts again: 2 to 5 adds one, a drop to 0
  // adds nothing, then 0 to 1 adds one more.
  PreCount = count;
  if (CurrentCollectCount >= NeededCount) {
    if (PlayerController* player = PlayerController::Instance())
      player->OnInventoryUpdate.remove(this, &FishSpawner_Tutorial::CheckPlayerInventory);
    // Both handlers go before completion is announced, so further inventory changes cannot
    // complete the step twice.
    LevelLoad::OnSaveData.remove(this, &FishSpawner_Tutorial::Save);
    Save();  // the step is done: keep the final count too
    onTutorialComplete_();
  }
}

void FishSpawner_Tutorial::Save() {
  if (!Datas.empty()) Prefs::setInt(SaveKey(), CurrentCollectCount);
}

}  // namespace tp
