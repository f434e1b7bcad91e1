/*
 * Keeps the upgrade area's visibility in step with level and cap, and calls the authored OnActive
 * methods by name on purchase.
 */
#include "economy/upgradable_building.h"

#include <spdlog/spdlog.h>

#include "economy/cash_area.h"
#include "platform/scene/scene_object.h"

namespace tp {

void UpgradableBuilding::InitLevelingSystem() {
  // SetLevel goes first because CheckPanel compares LevelCap with the current level.
  SetLevel(0);
  CheckPanel();
}

void UpgradableBuilding::CheckPanel() {
  if (CashArea* a = Area.get()) a->object().setActive(LevelCap > 0 && LevelCap != CurrentLevel);
}

void UpgradableBuilding::SetLevelCap(int Level) {
  LevelCap = Level;
  const CashArea* a = Area.get();
  if (IsWorking() && a && !a->object().activeInHierarchy()) CheckPanel();
}

void UpgradableBuilding::JustUnlocked() {
  for (const TriggerTarget& t : OnActive) {
    Component* c = t.target.get();
    // An empty target is skipped silently; a failed call is logged and the remaining entries still
    // run.
    if (!c || TypeRegistry::call(*c, t.method)) continue;
    spdlog::warn("building \"{}\": OnActive names \"{}\" ({}), which has no method \"{}\"; fix the name",
                 object().name(), c->object().name(), c->typeName(), t.method);
  }
}

}  // namespace tp
