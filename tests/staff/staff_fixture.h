#pragma once
// StaffTest: the game-UI test world (the game's real assets, every module the HUD and the shipped
// scenes run on) with navigation added, for the workers' paths, the staff types registered, and
// the worker upgrades' class-wide values as at launch.

#include <gtest/gtest.h>

#include <string_view>

#include "economy/shop_button_values.h"
#include "fish/fish_module.h"
#include "platform/nav/nav_module.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"
#include "staff/staff_module.h"
#include "ui/game_ui_fixture.h"

namespace tp::test {

class StaffTest : public GameUiTest {
 protected:
  StaffTest() {
    resetFishForNewRun();
    resetWorkerUpgrades();
    registerNavTypes(TypeRegistry::global());
    registerStaffTypes(TypeRegistry::global());
    installNav(tw.world());
  }
  ~StaffTest() override {
    resetFishForNewRun();
    resetWorkerUpgrades();
  }

  /// The worker upgrades' class-wide values as at launch (no button read yet).
  static void resetWorkerUpgrades() {
    ShopButton_WCapcity::WorkerCapactity = 1;
    ShopButton_WCapcity::OnCapacityIncrease.clear();
    ShopButton_WSpeed::WorkerSpeed = 7.5f;
    ShopButton_WSpeed::OnSpeedIncrease.clear();
    ShopButton_WSCapacity::Capacity = 20;
    ShopButton_WSCapacity::OnCapacityIncrease.clear();
  }

  /// Runs up to `seconds` of play in frames of 1/60 s, stopping early once `until` holds.
  template <class F>
  bool runUntil(float seconds, F until) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (until()) return true;
      tw.step(1, 1.0f / 60);
    }
    return until();
  }

  /// The object at "Root/child/…" (inactive ones too).
  SceneObject* at(std::string_view path) {
    const size_t slash = path.find('/');
    for (SceneObject* r : tw->roots())
      if (r->name() == path.substr(0, slash))
        return slash == std::string_view::npos ? r : r->find(path.substr(slash + 1));
    return nullptr;
  }
};

}  // namespace tp::test
