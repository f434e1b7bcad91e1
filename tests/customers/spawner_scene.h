#pragma once
// Small worlds for the spawner, tip and entrance tests: the game's own assets (so the real Tip,
// cash and pop-up templates are used), physics, UI and animation, analytics kept in memory, a money
// HUD from tests/fixtures/customers/spawner/, and a carrier body that can be walked about.

#include <memory>

#include <gtest/gtest.h>

#include "core/core_module.h"
#include "core/level_load.h"
#include "core/tutorial_link.h"
#include "customers/customer_manager.h"
#include "customers/customers_module.h"
#include "customers/tip.h"
#include "economy/currency_manager.h"
#include "platform/anim/anim_module.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/render_module.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_module.h"
#include "services/memory_analytics.h"
#include "services/services.h"
#include "support/test_world.h"

namespace tp::test {

/// This folder's fixtures.
inline constexpr const char* kSpawnerFixtures = TP_FIXTURES_DIR "/customers/spawner";

class CustomersScene : public ::testing::Test {
 protected:
  CustomersScene() {
    resetAll();
    TypeRegistry& r = TypeRegistry::global();
    registerCustomersTypes(r);
    registerPhysicsTypes(r);
    registerRenderTypes(r);
    Services::useAnalytics(analytics);
    installPhysics(tw.world());
    installUi(tw.world());
    installAnim(tw.world());
  }
  ~CustomersScene() override { resetAll(); }

  static void resetAll() {
    resetCoreForNewRun();
    Services::reset();
    CustomerManager::ResetCounters();
    CurrencyManager::SetMoneyMultiplier(1);
    TutorialLink::Reset();
    Tip::Checked = false;
    Tip::SendEvent = true;
  }

  /// Loads a scene file of the fixtures folder as world 1.
  void load(const char* file) {
    LevelLoad::CurrentLevel = 1;
    LevelLoad::WorldKey = "World_1";
    std::string error;
    ASSERT_TRUE(tw->loadSceneFile(std::string(kSpawnerFixtures) + "/" + file, &error)) << error;
  }

  /// A kinematic body tagged "Carrier" on the player's layer, as the player's is.
  SceneObject* makeCarrier(const Vec3& at, const char* tag = "Carrier") {
    SceneObject* o = tw->createObject("Carrier");
    o->setTag(tag);
    o->setLayer(tw->assets().layer("Player"));
    o->setPosition(at);
    o->addComponent<SphereCollider>()->setRadius(0.5f);
    Rigidbody* rb = o->addComponent<Rigidbody>();
    rb->setKinematic(true);
    rb->setUseGravity(false);
    return o;
  }

  int cash() const {
    return CurrencyManager::Instance() ? CurrencyManager::Instance()->GetAmount(ItemType::Cash) : -1;
  }

  int designEvents(std::string_view name) const {
    int n = 0;
    for (const AnalyticsEvent& e : analytics->Events())
      if (e.kind == AnalyticsEvent::Kind::Design && e.name == name) ++n;
    return n;
  }

  TemplateRef tpl(const char* name) { return TemplateRef{tw->assets().findTemplate(name), name}; }

  std::shared_ptr<MemoryAnalytics> analytics = std::make_shared<MemoryAnalytics>();
  TestWorld tw{TP_ASSETS_DIR};
};

}  // namespace tp::test
