// Object pools: the pool grows on demand, instances return when switched off by anyone, and the
// three hand-out forms place instances only after switching them on.

#include <set>

#include "core/asset_preload.h"
#include "core/particle_pool.h"
#include "core/pool_manager.h"
#include "core/pooled_object.h"
#include "core_fixture.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_module.h"
#include "support/log_capture.h"

namespace tp {
namespace {

// A pooled component that records what the pool did to it.
class CountingPooled : public PooledObject {
 public:
  int initiated = 0;
  Vec3 positionAtEnable{-1};

  static void describe(Schema<CountingPooled>& s) { s.base<PooledObject>(); }
  void ObjectInitiated() override { ++initiated; }
  void onEnable() override { positionAtEnable = object().position(); }
};

class PoolTest : public test::CoreTest {
 protected:
  PoolTest() {
    TypeRegistry::global().add<CountingPooled>("CountingPooled");
    note.target = tw->assets().findTemplate("Note");
    note.name = "Note";
  }
  TemplateRef note;
};

TEST_F(PoolTest, ThreeFromAPoolOfOneInOneFrame) {
  std::set<CountingPooled*> seen;
  for (int i = 0; i < 3; ++i) {
    auto* n = PooledObject::Get<CountingPooled>(note);
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->object().activeInHierarchy());
    EXPECT_EQ(n->initiated, 1);
    seen.insert(n);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(PoolManager::Size("Note"), 3);
  EXPECT_EQ(PoolManager::Available("Note"), 0);
}

TEST_F(PoolTest, SwitchingOffReturnsToThePool) {
  auto* a = PooledObject::Get<CountingPooled>(note);
  a->object().setActive(false);
  EXPECT_EQ(PoolManager::Available("Note"), 1);
  EXPECT_EQ(PooledObject::Get<CountingPooled>(note), a);  // reused, not made again

  // Disabling only the component switches the whole object off and returns it...
  a->setEnabled(false);
  EXPECT_FALSE(a->object().activeSelf());
  EXPECT_EQ(PoolManager::Available("Note"), 1);
  // ...and the next hand-out gets it back whole, so it can return again.
  auto* again = PooledObject::Get<CountingPooled>(note);
  ASSERT_EQ(again, a);
  EXPECT_TRUE(a->enabled());
  a->object().setActive(false);
  EXPECT_EQ(PoolManager::Available("Note"), 1);
  EXPECT_EQ(PoolManager::Size("Note"), 1);

  // A parent switched off takes its pooled children back to the pool too.
  SceneObject* stack = tw->createObject("Stack");
  auto* b = PooledObject::Get<CountingPooled>(note, stack, true);
  auto* c = PooledObject::Get<CountingPooled>(note, stack, true);
  EXPECT_EQ(PoolManager::Available("Note"), 0);
  stack->setActive(false);
  EXPECT_EQ(PoolManager::Available("Note"), 2);
  stack->setActive(true);
  EXPECT_FALSE(b->object().activeInHierarchy());  // returned instances stay off until handed out
  EXPECT_FALSE(c->object().activeInHierarchy());
}

TEST_F(PoolTest, ReturningTwiceMakesOneAvailableInstance) {
  auto* a = PooledObject::Get<CountingPooled>(note);
  a->object().setActive(false);
  a->OnDestroyEvent();  // e.g. an effect finishing after it was already switched off
  EXPECT_EQ(PoolManager::Available("Note"), 1);
  EXPECT_NE(PooledObject::Get<CountingPooled>(note), PooledObject::Get<CountingPooled>(note));
}

TEST_F(PoolTest, PlacementFormsSwitchOnFirstThenPlace) {
  SceneObject* parent = tw->createObject("Carrier");
  parent->setPosition({10, 0, 0});

  // No parent: the position and rotation given are the world placement.
  const Quat turn = quatFromEuler({0, 90, 0});
  auto* a = PooledObject::Get<CountingPooled>(note, nullptr, Vec3{1, 2, 3}, turn, true);
  EXPECT_EQ(a->object().parent(), nullptr);
  EXPECT_NEAR(glm::distance(a->object().position(), Vec3(1, 2, 3)), 0, 1e-5);
  EXPECT_NEAR(std::abs(glm::dot(a->object().rotation(), turn)), 1, 1e-5);
  EXPECT_EQ(a->positionAtEnable, Vec3(0));  // onEnable ran before the placement

  // Under a parent: local values.
  a->object().setActive(false);
  auto* b = PooledObject::Get<CountingPooled>(note, parent, Vec3{0, 1, 0}, Quat(1, 0, 0, 0), true);
  ASSERT_EQ(b, a);
  EXPECT_EQ(b->positionAtEnable, Vec3(1, 2, 3));  // still its previous placement when switched on
  EXPECT_NEAR(glm::distance(b->object().position(), Vec3(10, 1, 0)), 0, 1e-5);

  // Parent with reset: local zero.
  b->object().setActive(false);
  auto* c = PooledObject::Get<CountingPooled>(note, parent, true);
  EXPECT_NEAR(glm::distance(c->object().position(), Vec3(10, 0, 0)), 0, 1e-5);

  // Handed out switched off when asked.
  auto* d = PooledObject::Get<CountingPooled>(note, nullptr, Vec3{5, 0, 0}, Quat(1, 0, 0, 0), false);
  EXPECT_FALSE(d->object().activeSelf());
  EXPECT_EQ(PoolManager::Available("Note"), 0);  // handed out, even though off
}

TEST_F(PoolTest, FirstUseWarmsTheTemplatesInitialSize) {
  TemplateRef crowd{tw->assets().findTemplate("Crowd"), "Crowd"};
  PooledObject::Get(crowd);
  EXPECT_EQ(PoolManager::Size("Crowd"), 3);
  EXPECT_EQ(PoolManager::Available("Crowd"), 2);

  PooledObject::PreLoad(note, 4);  // an explicit warm-up count
  EXPECT_EQ(PoolManager::Size("Note"), 4);
  PooledObject::PreLoad(note);  // the pool exists already: nothing more is made
  EXPECT_EQ(PoolManager::Size("Note"), 4);
}

TEST_F(PoolTest, AssetPreloadWarmsItsListAtSceneStart) {
  SceneObject* o = tw->createObject("Preload");
  auto* p = o->addComponent<AssetPreload>();
  p->PreloadTargets = {note, TemplateRef{tw->assets().findTemplate("Crowd"), "Crowd"}};
  EXPECT_EQ(PoolManager::Size("Note"), 0);
  tw.step();
  EXPECT_EQ(PoolManager::Size("Note"), 1);
  EXPECT_EQ(PoolManager::Size("Crowd"), 3);
}

TEST_F(PoolTest, DestroyedInstancesDropOutAndThePoolGrowsAgain) {
  SceneObject* carrier = tw->createObject("Carrier");
  auto* a = PooledObject::Get<CountingPooled>(note, carrier, true);
  a->object().setActive(false);                       // available, but still under the carrier
  tw->destroy(carrier);                               // goes with it
  auto* b = PooledObject::Get<CountingPooled>(note);  // the same frame: the dying one is skipped
  EXPECT_NE(b, a);
  tw.step();
  EXPECT_EQ(PoolManager::Size("Note"), 1);
}

TEST_F(PoolTest, MissingTemplateOrComponentGivesNull) {
  EXPECT_EQ(PooledObject::Get(TemplateRef{}), nullptr);
  TemplateRef plain{tw->assets().findTemplate("Plain"), "Plain"};
  EXPECT_EQ(PooledObject::Get(plain), nullptr);
  tw.step();
  EXPECT_EQ(tw->findObject("Plain"), nullptr);  // the copy that could not be pooled is gone
}

// One-shot effects stay switched on while their particles fade: only Finish (by hand, or timed
// with Auto) makes an instance available again, and the next Play then reuses it.
TEST_F(PoolTest, EffectsReturnOnlyThroughFinish) {
  registerRenderTypes(TypeRegistry::global());
  const TemplateRef puff{tw->assets().findTemplate("Puff"), "Puff"};
  ParticlePool* held = ParticlePool::Play(puff, {1, 2, 3}, 2, false);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->object().position(), Vec3(1, 2, 3));
  EXPECT_EQ(held->object().localScale(), Vec3(2));
  EXPECT_TRUE(held->Particle->isPlaying());
  tw.step(120);
  EXPECT_EQ(PoolManager::Available("Puff"), 0) << "no Auto: still handed out";
  held->Finish();
  EXPECT_EQ(PoolManager::Available("Puff"), 1);
  EXPECT_TRUE(held->object().activeSelf()) << "its last particles fade on";

  ParticlePool* timed = ParticlePool::Play(puff, {0, 0, 0}, 1, true);
  EXPECT_EQ(timed, held) << "the finished instance is reused";
  tw.step(59);
  EXPECT_EQ(PoolManager::Available("Puff"), 0);
  tw.step(2);
  EXPECT_EQ(PoolManager::Available("Puff"), 1) << "returned after ParticleDuration";

  timed->SetForward({0, 0, -2});
  EXPECT_NEAR(glm::dot(timed->object().forward(), Vec3(0, 0, -1)), 1, 1e-5);
  timed->SetForward({0, 0, 0});  // no direction: unchanged
  EXPECT_NEAR(glm::dot(timed->object().forward(), Vec3(0, 0, -1)), 1, 1e-5);
}

// A template asking for a pool far larger than memory allows is warmed only up to the object cap
// (said once, naming the template); play can still take more, one at a time.
TEST_F(PoolTest, WarmingStopsAtTheObjectCap) {
  nlohmann::json children = nlohmann::json::array();
  for (int i = 0; i < 1999; ++i) children.push_back({{"name", "Part"}});
  const Template* crowd = tw->assets().addTemplate(
      "Crowd", {{"name", "Crowd"},
                {"components", {{{"type", "CountingPooled"}, {"initialPoolSize", 1000}}}},
                {"children", children}});
  ASSERT_TRUE(crowd);
  test::LogCapture log;
  PoolManager::Warm(crowd, -1);
  EXPECT_EQ(PoolManager::Size("Crowd"), 100) << "2,000 objects an instance: 100 make the cap";
  EXPECT_NE(log.text().find("\"Crowd\" asks for a pool of 1000 instances of 2000 objects"), std::string::npos)
      << log.text();
  PoolManager::Warm(crowd, 5000);  // warming again cannot pass it either
  EXPECT_EQ(PoolManager::Size("Crowd"), 100);
  for (int i = 0; i < 101; ++i) ASSERT_TRUE(PoolManager::Take(crowd, true));
  EXPECT_EQ(PoolManager::Size("Crowd"), 101) << "play grows the pool past the warm cap";
}

}  // namespace
}  // namespace tp
