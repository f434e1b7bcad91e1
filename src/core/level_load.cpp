#include "core/level_load.h"

#include "platform/prefs/prefs_store.h"
#include "platform/scene/world.h"

namespace tp {

void LevelLoad::CallSave(bool clear) {
  if (!OnSaveData.empty()) OnSaveData();
  if (clear) OnSaveData.clear();
  // The store commits once per broadcast, so a save is one transaction on disk.
  Prefs::save();
  OnSaved();
}

void LevelLoad::UpdateWorldKey() {
  if (World* w = World::current()) CurrentLevel = w->sceneNumber();
  WorldKey = "World_" + std::to_string(CurrentLevel);
}

void LevelLoad::ResetForNewRun() {
  CurrentLevel = 0;
  PreLevel = 0;
  WorldKey = "World_1";
  OnSaveData.clear();
  OnSceneChange.clear();
}

}  // namespace tp
