#pragma once
// The buyers' shop floor: the game's own templates (buyers, aquariums, cashier, cash stack, notes)
// on the flat nav floor of tests/fixtures/customers/shop_floor.json, with two tanks (clown fish on
// the left, butterfly fish on the right), a till with its stack, and an exit.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/core_module.h"
#include "core/item_type_data.h"
#include "core/level_load.h"
#include "customers/cashier.h"
#include "customers/customer_buyer.h"
#include "customers/customer_manager.h"
#include "customers/customers_module.h"
#include "economy/cash_stack.h"
#include "fish/aquarium.h"
#include "fish/fish.h"
#include "fish/fish_module.h"
#include "fish/fish_spawner.h"
#include "platform/anim/anim_module.h"
#include "platform/nav/nav_module.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/render_module.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_module.h"
#include "player/player_module.h"
#include "support/test_world.h"
#include "ui/game_ui_module.h"

namespace tp::test {

class ShopFloor : public ::testing::Test {
 protected:
  ShopFloor() : tw(TP_ASSETS_DIR) {
    resetAll();
    TypeRegistry& r = TypeRegistry::global();
    registerCustomersTypes(r);
    registerPlayerTypes(r);
    registerGameUiTypes(r);
    registerPhysicsTypes(r);
    registerRenderTypes(r);
    installPhysics(tw.world());
    installNav(tw.world());
    installUi(tw.world());
    installAnim(tw.world());
  }
  ~ShopFloor() override { resetAll(); }

  static void resetAll() {
    resetCoreForNewRun();
    resetFishForNewRun();
    CustomerManager::ResetCounters();
  }

  World& world() { return tw.world(); }

  /// Loads the floor as world 1 and unlocks both tanks; one frame runs so every onStart has.
  void load(int clownFish, int butterflyFish) {
    LevelLoad::CurrentLevel = 1;
    LevelLoad::WorldKey = "World_1";
    std::string error;
    ASSERT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/customers/shop_floor.json", &error)) << error;
    registry = CustomerManager::Instance();
    ASSERT_NE(registry, nullptr);
    for (Aquarium* a : world().findComponents<Aquarium>())
      (a->FishType == ItemType::ClownFish ? clown : butterfly) = a;
    ASSERT_TRUE(clown && butterfly);
    cashier = registry->BuyCashier.get();
    ASSERT_NE(cashier, nullptr);
    stack = cashier->CashierStack.get();
    ASSERT_NE(stack, nullptr);
    tw.step();
    clown->Unlock(true);
    butterfly->Unlock(true);
    fill(*clown, clownFish);
    fill(*butterfly, butterflyFish);
  }

  /// Puts `n` fish of the tank's kind into it, as pouring does.
  void fill(Aquarium& tank, int n) {
    for (int i = 0; i < n; ++i) {
      Fish* f = tank.Spawner->Spawn(tank.FishTemplate, false);
      ASSERT_NE(f, nullptr);
      tank.AddFish(*f);
    }
  }

  TemplateRef tpl(const std::string& name) {
    const Template* t = world().assets().findTemplate(name);
    EXPECT_NE(t, nullptr) << name;
    return TemplateRef{t, name};
  }
  /// A copy of the game's note worth `value`, as a richer world's notes would be.
  TemplateRef noteOf(int value) {
    nlohmann::json spec = world().assets().findTemplate("Cash")->spec;
    spec["components"][0]["Value"] = value;
    const std::string name = "Cash_" + std::to_string(value);
    return TemplateRef{world().assets().addTemplate(name, spec), name};
  }

  Customer_Buyer* spawn(bool lookOnce, bool persistent, const char* kind = "Customer_Buyer",
                        TemplateRef note = {}) {
    if (!note.target) note = tpl("Cash");
    Customer_Buyer* b = Customer_Buyer::Spawn(tpl(kind), Vec3(0, 0, -12), note, lookOnce, persistent);
    EXPECT_NE(b, nullptr);
    return b;
  }

  /// Steps until `done` holds; false after `seconds` of game time.
  bool runUntil(const std::function<bool()>& done, float seconds = 30) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      if (done()) return true;
      tw.step();
    }
    return done();
  }
  bool reach(Customer_Buyer* b, Customer_Buyer::Phase p, float seconds = 30) {
    return runUntil([&] { return b->phase() == p; }, seconds);
  }

  /// The player steps into the till zone (the cashier does not look at who).
  void serve() {
    if (!player) {
      SceneObject* o = world().createObject("PlayerStandIn");
      player = o->addComponent<SphereCollider>();
    }
    cashier->TriggerEnter(*player);
  }

  int price(ItemType t) { return ItemTypeData::Shared()->GetPrice(t); }

  TestWorld tw;
  CustomerManager* registry = nullptr;
  Aquarium* clown = nullptr;
  Aquarium* butterfly = nullptr;
  Cashier* cashier = nullptr;
  CashStack* stack = nullptr;
  SphereCollider* player = nullptr;
};

}  // namespace tp::test
