#pragma once
// UpgradableBuilding: a pay-to-unlock building with levels, the base of the factory. Its pay-to-
// unlock Area would sell the next level; the area shows only while a level is left to buy
// (LevelCap above 0 and not yet reached). The level itself is the derived building's business
// (SetLevel applies its per-level values); nothing in the game raises it beyond 0 yet, and
// UpgradeCosts is authored for the day something does. Nothing is saved here.

#include <vector>

#include "core/i_spendable.h"
#include "core/trigger_event.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class CashArea;

class UpgradableBuilding : public Component, public ISpendable {
 public:
  // ---- authored ----
  Ref<CashArea> Area;             ///< the area that would sell the next level; may be unset
  std::vector<int> UpgradeCosts;  ///< cash per level; not read
  int LevelCap = 0;               ///< highest level; 0 or less: no upgrades
  /// Methods called, with no argument, by JustUnlocked (the first purchase), in order. Written as
  /// "OnActive": [{ "target": "@Id:Type", "method": "Name" }].
  std::vector<TriggerTarget> OnActive;

  /// The fields every building shares; each concrete building's describe calls it.
  template <class T>
  static void describeBuilding(Schema<T>& s) {
    s.field("Area", static_cast<Ref<CashArea> T::*>(&UpgradableBuilding::Area))
        .field("UpgradeCosts", static_cast<std::vector<int> T::*>(&UpgradableBuilding::UpgradeCosts))
        .field("LevelCap", static_cast<int T::*>(&UpgradableBuilding::LevelCap))
        .field("OnActive", static_cast<std::vector<TriggerTarget> T::*>(&UpgradableBuilding::OnActive));
    s.method("CheckPanel", static_cast<void (T::*)()>(&UpgradableBuilding::CheckPanel))
        .method("SetLevelCap", static_cast<void (T::*)(int)>(&UpgradableBuilding::SetLevelCap));
  }

  int GetCurrentLevel() const { return CurrentLevel; }
  /// The building's object is active in the hierarchy.
  bool IsWorking() const { return object().activeInHierarchy(); }

  /// At unlock: level 0, then CheckPanel.
  void InitLevelingSystem();
  /// The upgrade area shows exactly when LevelCap > 0 and LevelCap != the current level.
  void CheckPanel();
  /// A new highest level; re-checks the area when the building works and the area is hidden.
  void SetLevelCap(int Level);
  /// Applies the per-level values of `Level` (0-based) and makes it the current level.
  virtual void SetLevel(int Level) = 0;

  // ---- ISpendable ----
  void Unlock(bool /*Active*/) override {}
  /// Calls OnActive.
  void JustUnlocked() override;

 protected:
  int CurrentLevel = 0;
};

}  // namespace tp
