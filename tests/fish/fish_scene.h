#pragma once
// Small worlds for the fish tests: the game's own assets (so the real fish templates are used), the
// physics and animation systems, and helpers that build tanks and carriers in code.

#include <gtest/gtest.h>

#include <map>

#include "core/core_module.h"
#include "core/item_type_data.h"
#include "fish/fish.h"
#include "fish/fish_module.h"
#include "fish/tank_calculator_cube.h"
#include "fish/tank_calculator_cylinder.h"
#include "items/carrier.h"
#include "items/carrier_pack.h"
#include "platform/anim/anim_module.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_object.h"
#include "player/player_module.h"
#include "support/test_world.h"

namespace tp::test {

/// A carrier that is neither the player nor a worker: only its level and power matter here.
class TestCarrier : public Carrier {
 public:
  bool IsPlayer() const override { return false; }
};

class FishScene : public ::testing::Test {
 protected:
  FishScene() : tw(TP_ASSETS_DIR) {
    resetCoreForNewRun();
    resetFishForNewRun();
    registerFishTypes(TypeRegistry::global());
    registerPhysicsTypes(TypeRegistry::global());
    registerAnimTypes(TypeRegistry::global());
    registerPlayerTypes(TypeRegistry::global());
    installPhysics(tw.world());
    installAnim(tw.world());
  }
  ~FishScene() override { resetCoreForNewRun(); }

  World& world() { return tw.world(); }

  /// Builds T on a new object switched off, lets `setup` author it, then switches it on (onCreate).
  template <class T, class F>
  T* make(const char* name, const Vec3& pos, F setup) {
    SceneObject* o = world().createObject(name);
    o->setActive(false);
    o->setPosition(pos);
    T* c = o->addComponent<T>();
    setup(*c);
    o->setActive(true);
    return c;
  }

  TankCalculator_Cube* cube(const Vec3& pos, const Vec3& size) {
    return make<TankCalculator_Cube>("Tank", pos, [&](TankCalculator_Cube& t) { t.Size = size; });
  }

  TestCarrier* carrier(int level, float power = 1, const Vec3& pos = Vec3(0)) {
    return make<TestCarrier>("Carrier", pos, [&](TestCarrier& c) {
      c.FishingLevel = level;
      c.FishingPower = power;
    });
  }

  /// A carrier tagged "Carrier" with a body, a hold that makes the fish it hands out, and `load`.
  TestCarrier* porter(const std::map<ItemType, int>& load, const Vec3& pos = Vec3(40, 0, 0)) {
    TestCarrier* c = make<TestCarrier>("Porter", pos, [](TestCarrier& t) {
      t.object().setTag("Carrier");
      t.object().addComponent<BoxCollider>();
      t.CurrentPack = t.object().addComponent<CarrierPack_Ship>();
      t.InventoryCapacity = 100;
    });
    for (auto [type, n] : load) c->AddToInventory(type, n);
    return c;
  }

  /// A fish of the game's template for `kind`, swimming in `tank`.
  Fish* fishOf(ItemType kind, TankCalculator* tank, const Vec3& pos) {
    const Template* tpl = world().assets().findTemplate("Fish_" + std::string(itemTypeName(kind)));
    EXPECT_NE(tpl, nullptr);
    Item* item = Item::Create(TemplateRef{tpl, tpl->name}, nullptr, pos);
    auto* fish = dynamic_cast<Fish*>(item);
    EXPECT_NE(fish, nullptr);
    fish->SetCanMove(true);
    fish->SetTank(tank);
    return fish;
  }

  TestWorld tw;
};

/// Degrees between two horizontal directions.
inline float degreesBetween(const Vec3& a, const Vec3& b) {
  const Vec3 ha = glm::normalize(Vec3(a.x, 0, a.z)), hb = glm::normalize(Vec3(b.x, 0, b.z));
  return glm::degrees(std::acos(std::clamp(glm::dot(ha, hb), -1.0f, 1.0f)));
}

}  // namespace tp::test
