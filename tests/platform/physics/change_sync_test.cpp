// The physics world brings Bullet up to date with what changed only: objects that moved (or whose
// parent moved), colliders whose setters were called, new scales. A step after which nothing
// changed syncs nothing; a change syncs just what it touched and Bullet sees it at once.
#include <gtest/gtest.h>

#include <functional>

#include "physics_test_support.h"
#include "platform/physics/physics.h"

namespace tp::test {
namespace {

/// The distance from y = 5 straight down to the first solid collider at (x, z); -1 for none.
float depthAt(float x, float z) {
  RaycastHit hit;
  return Physics::raycast({x, 5, z}, {0, -1, 0}, hit) ? hit.distance : -1;
}

using Counts = PhysicsWorld::SyncCounts;

void expectCounts(const Counts& got, const Counts& want, const char* when) {
  EXPECT_EQ(got.objects, want.objects) << when << ": objects";
  EXPECT_EQ(got.placed, want.placed) << when << ": colliders placed";
  EXPECT_EQ(got.built, want.built) << when << ": colliders built";
  EXPECT_EQ(got.bodiesChecked, want.bodiesChecked) << when << ": bodies checked";
}

TEST(ChangeSync, AStillSceneSyncsNothing) {
  PhysicsScene s;
  for (int i = 0; i < 40; ++i)
    s.box("rock", {static_cast<float>(i % 8) * 3, 0, static_cast<float>(i / 8) * 3}, Vec3(1));
  s.box("zone", {0, 0, 20}, Vec3(4), true);
  PhysicsScene::body(s.ball("fish", {10, 0, 20}, 0.5f), true);
  SceneObject* crate = s.object("crate", {20, 0, 20});
  PhysicsScene::body(crate->addComponent<BoxCollider>(), true);
  s.object("lid", {20, 1, 20}, crate)->addComponent<BoxCollider>();
  s.step();
  EXPECT_EQ(s.physics().lastStepSync().built, 44) << "the first step builds every collider";
  s.step(3);
  expectCounts(s.physics().lastStepSync(), {}, "after still steps");

  s.w().findObject("rock")->setPosition({0, 2, 0});
  s.step();
  expectCounts(s.physics().lastStepSync(), {1, 1, 0, 0}, "after one rock moved");
  EXPECT_NEAR(depthAt(0, 0), 2.5f, 1e-3f);
  s.step();
  expectCounts(s.physics().lastStepSync(), {}, "the step after");
}

TEST(ChangeSync, AMovedParentMovesTheCollidersBelowIt) {
  PhysicsScene s;
  SceneObject* pier = s.object("pier", {0, 0, 0});  // no collider of its own
  SceneObject* plank = s.object("plank", {2, 0, 0}, pier);
  plank->addComponent<BoxCollider>();
  SceneObject* post = s.object("post", {2, 0, 2}, plank);  // (0, 0, 2) from the plank
  post->addComponent<BoxCollider>();
  s.step(2);
  EXPECT_NEAR(depthAt(2, 0), 4.5f, 1e-3f);
  EXPECT_NEAR(depthAt(2, 2), 4.5f, 1e-3f);

  pier->setPosition({10, 1, 0});
  s.step();
  expectCounts(s.physics().lastStepSync(), {2, 2, 0, 0}, "after the pier moved");
  EXPECT_LT(depthAt(2, 0), 0);
  EXPECT_LT(depthAt(2, 2), 0);
  EXPECT_NEAR(depthAt(12, 0), 3.5f, 1e-3f);
  EXPECT_NEAR(depthAt(12, 2), 3.5f, 1e-3f);

  pier->setEulerAngles({0, 90, 0});  // the plank swings to (10, 1, -2), the post to (12, 1, -2)
  s.step();
  EXPECT_NEAR(depthAt(10, -2), 3.5f, 1e-3f);
  EXPECT_NEAR(depthAt(12, -2), 3.5f, 1e-3f);
  EXPECT_LT(depthAt(12, 0), 0);
}

TEST(ChangeSync, AMovedParentMovesThePartsOfABodyBelowIt) {
  PhysicsScene s;
  SceneObject* boat = s.object("boat", {0, 0, 0});
  SceneObject* hull = s.object("hull", {0, 0, 0}, boat);
  PhysicsScene::body(hull->addComponent<BoxCollider>(), true);
  s.object("mast", {0, 0, 2}, hull)->addComponent<BoxCollider>();  // the hull's child, a part of its body
  s.step(2);
  boat->setPosition({5, 0, 0});
  s.step();
  expectCounts(s.physics().lastStepSync(), {2, 0, 0, 1}, "after the boat moved: the hull and the mast");
  EXPECT_NEAR(depthAt(5, 0), 4.5f, 1e-3f);
  EXPECT_NEAR(depthAt(5, 2), 4.5f, 1e-3f);
  EXPECT_LT(depthAt(0, 2), 0);
}

struct ScaleCase {
  const char* name;
  bool kinematicBody;  ///< the box is part of a kinematic body (else scenery)
  bool scaleParent;    ///< the scale is set on the parent of the box's object
};
inline void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.name;
}
class ChangeSyncScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ChangeSyncScale, ANewScaleBuildsANewShape) {
  PhysicsScene s;
  SceneObject* base = s.object("base", {0, 0, 0});
  SceneObject* o = s.object("box", {0, 0, 0}, base);
  BoxCollider* box = o->addComponent<BoxCollider>();
  if (GetParam().kinematicBody) PhysicsScene::body(box, true);
  s.step(2);
  EXPECT_NEAR(depthAt(0, 0), 4.5f, 1e-3f);
  EXPECT_LT(depthAt(1.5f, 0), 0);

  (GetParam().scaleParent ? base : o)->setLocalScale(Vec3(4));
  s.step();
  EXPECT_EQ(s.physics().lastStepSync().built, 1);
  EXPECT_NEAR(depthAt(0, 0), 3, 1e-3f);
  EXPECT_NEAR(depthAt(1.5f, 0), 3, 1e-3f);
  s.step();
  expectCounts(s.physics().lastStepSync(), {}, "the step after");
}

INSTANTIATE_TEST_SUITE_P(Table, ChangeSyncScale,
                         ::testing::Values(ScaleCase{"Scenery", false, false},
                                           ScaleCase{"SceneryUnderAParent", false, true},
                                           ScaleCase{"PartOfABody", true, false},
                                           ScaleCase{"PartOfABodyUnderAParent", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeSync, SettersRebuildOnlyWhatTheyChanged) {
  PhysicsScene s;
  BoxCollider* rock = s.box("rock", {0, 0, 0}, Vec3(1));
  SphereCollider* ball = s.ball("ball", {4, 0, 0}, 0.5f);
  s.step(2);

  rock->setSize(Vec3(1));  // the same size: no change
  ball->setRadius(0.5f);
  s.step();
  expectCounts(s.physics().lastStepSync(), {}, "after setting the same values");

  rock->setSize({1, 4, 1});
  s.step();
  expectCounts(s.physics().lastStepSync(), {0, 0, 1, 0}, "after a new size");
  EXPECT_NEAR(depthAt(0, 0), 3, 1e-3f);

  ball->setCenter({0, 1, 0});
  s.step();
  EXPECT_EQ(s.physics().lastStepSync().built, 1);
  EXPECT_NEAR(depthAt(4, 0), 3.5f, 1e-3f);

  ball->setTrigger(true);  // rays pass through triggers
  s.step();
  EXPECT_EQ(s.physics().lastStepSync().built, 1);
  EXPECT_LT(depthAt(4, 0), 0);

  rock->object().setLayer(s.layer("Trigger"));
  s.step();
  EXPECT_EQ(s.physics().lastStepSync().built, 1) << "a new layer is an edit of the collider";
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, LayerMask::of(s.layer("Default")), hit));
  EXPECT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10, LayerMask::of(s.layer("Trigger")), hit));
}

// An object that told of a move and is then destroyed, or loses its collider, before the step.
TEST(ChangeSync, ObjectsGoneBeforeTheStepAreForgotten) {
  PhysicsScene s;
  BoxCollider* a = s.box("a", {0, 0, 0}, Vec3(1));
  BoxCollider* b = s.box("b", {3, 0, 0}, Vec3(1));
  BoxCollider* c = s.box("c", {6, 0, 0}, Vec3(1));
  s.step(2);
  a->object().setPosition({0, 1, 0});
  b->object().setPosition({3, 1, 0});
  c->object().setPosition({6, 1, 0});
  a->object().destroy();
  b->setEnabled(false);
  s.step();
  EXPECT_LT(depthAt(0, 0), 0);
  EXPECT_LT(depthAt(3, 0), 0);
  EXPECT_NEAR(depthAt(6, 0), 3.5f, 1e-3f);
  b->setEnabled(true);
  b->object().setPosition({3, 2, 0});
  s.step();
  EXPECT_NEAR(depthAt(3, 0), 2.5f, 1e-3f);
}

// Bodies: one that nothing moved or edited is skipped; a move, a velocity or a changed setting
// brings it back, and the setting takes effect; writing a setting's current value is no edit.
TEST(ChangeSync, StillBodiesAreSkippedAndEditedSettingsTakeEffect) {
  PhysicsScene s;
  s.box("ground", {0, -1, 0}, Vec3(40, 1, 40), false, false);
  Rigidbody* lift = PhysicsScene::body(s.box("lift", {0, 2, 0}, Vec3(1), false, false), true);
  Rigidbody* buoy = PhysicsScene::body(s.ball("buoy", {10, 5, 0}, 0.5f), false, false);
  s.step(3);
  EXPECT_EQ(s.physics().lastStepSync().bodiesSynced, 0) << "a standing lift and a floating buoy";

  lift->object().setPosition({0, 3, 0});
  s.step();
  EXPECT_EQ(s.physics().lastStepSync().bodiesSynced, 1) << "the lift moved";
  EXPECT_GT(lift->velocity().y, 1) << "its velocity comes from its motion";
  s.step();
  EXPECT_EQ(s.physics().lastStepSync().bodiesSynced, 1) << "the step that finds it standing again";
  EXPECT_EQ(lift->velocity(), Vec3(0));
  s.step();
  EXPECT_EQ(s.physics().lastStepSync().bodiesSynced, 0);

  buoy->setUseGravity(false);  // its value already: nothing to take in
  buoy->setDrag(0);
  s.step();
  EXPECT_EQ(s.physics().lastStepSync().bodiesSynced, 0);
  EXPECT_FLOAT_EQ(buoy->object().position().y, 5);

  buoy->setUseGravity(true);
  s.step(10);
  EXPECT_LT(buoy->object().position().y, 5) << "gravity switched on: the buoy falls";
  EXPECT_LT(buoy->velocity().y, 0);

  buoy->setKinematic(true);  // a new kind rebuilds the body, which then stands where it is
  s.step();
  const float y = buoy->object().position().y;
  s.step(3);
  EXPECT_FLOAT_EQ(buoy->object().position().y, y);
  EXPECT_EQ(s.physics().lastStepSync().bodiesSynced, 0);
}

}  // namespace
}  // namespace tp::test
