#pragma once
// Storages built in code on the game's own assets (the real fish and golden-fish templates), with
// the money HUD of tests/fixtures/economy/hud.json so golden fish have a wallet to sell into, and
// carriers tagged "Carrier" that walk into a storage's zone.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/core_module.h"
#include "core/level_load.h"
#include "economy/currency_manager.h"
#include "economy/economy_module.h"
#include "economy/golden_fish.h"
#include "economy/shop_button_values.h"
#include "economy/storage.h"
#include "fish/fish.h"
#include "fish/fish_module.h"
#include "fish/fish_spawner.h"
#include "fish/tank_calculator_cube.h"
#include "items/carrier.h"
#include "items/carrier_pack.h"
#include "platform/anim/anim_module.h"
#include "platform/device/device.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/trigger_zone.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_module.h"
#include "services/memory_analytics.h"
#include "services/services.h"
#include "support/test_world.h"

namespace tp::test {

/// A carrier that counts as the player (or, with player false, as a worker).
class StorageCarrier : public Carrier {
 public:
  bool player = true;
  bool IsPlayer() const override { return player; }
};

class StorageScene : public ::testing::Test {
 protected:
  static constexpr const char* kGuid = "5d1f7c3a-2b8e-4f60-9a1d-7c3e5b2a9f10";

  StorageScene() {
    resetCoreForNewRun();
    resetFishForNewRun();
    TypeRegistry& r = TypeRegistry::global();
    registerEconomyTypes(r);
    registerFishTypes(r);
    registerPhysicsTypes(r);
    r.add<StorageCarrier>("StorageCarrier");
    Services::reset();
    Services::useAnalytics(std::make_shared<MemoryAnalytics>());
    Device::reset();
    installPhysics(tw.world());
    installUi(tw.world());
    installAnim(tw.world());
    resetUpgrades();
    LevelLoad::CurrentLevel = 1;
    LevelLoad::WorldKey = "World_1";
    std::string error;
    EXPECT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/economy/hud.json", &error)) << error;
  }
  ~StorageScene() override {
    resetUpgrades();
    Services::reset();
    resetCoreForNewRun();
  }

  static void resetUpgrades() {
    ShopButton_NSCapacity::Capacity = 20;
    ShopButton_WSCapacity::Capacity = 20;
    ShopButton_NSCapacity::OnCapacityIncrease.clear();
    ShopButton_WSCapacity::OnCapacityIncrease.clear();
    ShopButton_NetSpeed::FishPerHour = 1;
    GoldenFish::Popup = {};
  }

  World& world() { return tw.world(); }
  CurrencyManager& wallet() { return *CurrencyManager::Instance(); }

  /// A storage of `type` with a water volume, a zone in front and a spawner; `saved` is put in the
  /// store under its key first (none: no key); `extra` adds components before it starts.
  Storage* storage(StorageType type, const char* saved = nullptr, float rate = 0.1f,
                   bool collectWorker = true, const std::function<void(Storage&)>& extra = {}) {
    if (saved) tw.prefs().setString(std::string("World_1") + kGuid, saved);
    SceneObject* o = world().createObject("Storage");
    o->setActive(false);
    o->setGuid(kGuid);
    SceneObject* water = world().createObject("Water", o);
    water->setPosition(Vec3(3, 1, 0));
    auto* cube = water->addComponent<TankCalculator_Cube>();
    cube->Size = Vec3(3, 1, 2);
    SceneObject* zone = world().createObject("Zone", o);
    zone->setPosition(Vec3(0, 0, 3));
    zone->addComponent<BoxCollider>()->setTrigger(true);
    zone->addComponent<TriggerZone>();
    o->addComponent<FishSpawner>();
    Storage* s = o->addComponent<Storage>();
    s->Type = type;
    s->DepleteRate = rate;
    s->CollectWorker = collectWorker;
    if (extra) extra(*s);
    o->setActive(true);
    tw.step();
    return s;
  }

  /// A carrier with a body and a hold that makes the fish it hands out, carrying `load`.
  StorageCarrier* carrier(bool player, int capacity, const std::map<ItemType, int>& load = {}) {
    SceneObject* o = world().createObject(player ? "Player" : "Worker");
    o->setActive(false);
    o->setPosition(Vec3(0, 0, 40));
    o->setTag("Carrier");
    o->addComponent<BoxCollider>();
    auto* c = o->addComponent<StorageCarrier>();
    c->player = player;
    c->CurrentPack = o->addComponent<CarrierPack_Ship>();
    c->InventoryCapacity = capacity;
    o->setActive(true);
    for (auto [type, n] : load) c->AddToInventory(type, n);
    return c;
  }

  /// The carrier's body entering the storage's zone.
  static void enter(Storage* s, Carrier* c) { s->Zone->OnEnter(*c->object().getComponent<BoxCollider>()); }

  /// `n` fish of `kind` put in the storage as the net or a worker would.
  void fill(Storage* s, ItemType kind, int n) {
    for (int i = 0; i < n; ++i) {
      const Template* tpl = world().assets().findTemplate("Fish_" + std::string(itemTypeName(kind)));
      ASSERT_NE(tpl, nullptr);
      Fish* f = s->Spawner->Spawn(tpl, false);
      ASSERT_NE(f, nullptr);
      s->AddFish(*f);
    }
  }

  std::string saved() const { return Prefs::getString(std::string("World_1") + kGuid); }

  TestWorld tw{TP_ASSETS_DIR};
};

}  // namespace tp::test
