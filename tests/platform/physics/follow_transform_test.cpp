// Colliders follow their object's world transform after the physics world has built them: scale,
// a child object moved inside a rigid body, a rotated and scaled parent above a body. Each case
// builds a small scene, steps, edits it, steps once more and probes it with rays cast straight
// down from y = 5.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "physics_test_support.h"
#include "platform/physics/physics.h"

namespace tp::test {
namespace {

struct Probe {
  float x, z;
  float distance;  ///< from y = 5 down to the first hit; negative: nothing there
};

struct FollowCase {
  const char* name;
  /// Builds the scene and returns the edit made once it has stepped.
  std::function<std::function<void()>(PhysicsScene&)> build;
  std::vector<Probe> before, after;
};

void expectProbes(const std::vector<Probe>& probes, const char* when) {
  for (const Probe& p : probes) {
    RaycastHit hit;
    const bool found = Physics::raycast({p.x, 5, p.z}, {0, -1, 0}, hit);
    ASSERT_EQ(found, p.distance >= 0) << when << " at (" << p.x << ", " << p.z << ")";
    if (found) {
      EXPECT_NEAR(hit.distance, p.distance, 0.02f) << when << " at (" << p.x << ", " << p.z << ")";
    }
  }
}

BoxCollider* addBox(SceneObject* o, Vec3 size) {
  auto* b = o->addComponent<BoxCollider>();
  b->setSize(size);
  return b;
}

/// A body at the origin with a 1 m box on its own object and one on a child at local (2, 0, 0).
std::function<void()> twoPartBody(PhysicsScene& s, bool kinematic) {
  SceneObject* root = s.object("root", {0, 0, 0});
  PhysicsScene::body(addBox(root, Vec3(1)), kinematic, false);
  SceneObject* part = s.object("part", {2, 0, 0}, root);
  addBox(part, Vec3(1));
  return [part] { part->setLocalPosition({2, 0, 3}); };
}

// gtest prints the case by its name (not its bytes) in the test list and in failures
inline void PrintTo(const FollowCase& c, std::ostream* os) {
  *os << c.name;
}
class CollidersFollow : public ::testing::TestWithParam<FollowCase> {};

TEST_P(CollidersFollow, TheirObjectsAfterTheFirstBuild) {
  PhysicsScene s;
  const std::function<void()> edit = GetParam().build(s);
  s.step(2);
  expectProbes(GetParam().before, "before the edit");
  edit();
  s.step(1);
  expectProbes(GetParam().after, "after the edit");
}

INSTANTIATE_TEST_SUITE_P(Table, CollidersFollow,
                         ::testing::Values(FollowCase{"KinematicBallScaledUp",
                                                      [](PhysicsScene& s) -> std::function<void()> {
                                                        SphereCollider* b = s.ball("ball", {0, 0, 0}, 0.5f);
                                                        PhysicsScene::body(b, true);
                                                        return [b] { b->object().setLocalScale(Vec3(4)); };
                                                      },
                                                      {{0, 0, 4.5f}, {1.8f, 0, -1}},
                                                      {{0, 0, 3}, {1.8f, 0, 5 - std::sqrt(4 - 1.8f * 1.8f)}}},
                                           FollowCase{"StaticBoxScaledUp",
                                                      [](PhysicsScene& s) -> std::function<void()> {
                                                        BoxCollider* b = s.box("rock", {0, 0, 0}, Vec3(1));
                                                        return [b] { b->object().setLocalScale(Vec3(2)); };
                                                      },
                                                      {{0, 0, 4.5f}, {0.9f, 0, -1}},
                                                      {{0, 0, 4}, {0.9f, 0, 4}}},
                                           FollowCase{
                                               "LonePartOfAKinematicBodyMovedLocally",
                                               [](PhysicsScene& s) -> std::function<void()> {
                                                 SceneObject* root = s.object("root", {0, 0, 0});
                                                 root->addComponent<Rigidbody>()->setKinematic(true);
                                                 SceneObject* child = s.object("child", {0, 0, 0}, root);
                                                 addBox(child, Vec3(1));
                                                 return [child] { child->setLocalPosition({5, 0, 0}); };
                                               },
                                               {{0, 0, 4.5f}, {5, 0, -1}},
                                               {{0, 0, -1}, {5, 0, 4.5f}}},
                                           FollowCase{"OneOfTwoPartsOfAKinematicBodyMoved",
                                                      [](PhysicsScene& s) { return twoPartBody(s, true); },
                                                      {{0, 0, 4.5f}, {2, 0, 4.5f}, {2, 3, -1}},
                                                      {{0, 0, 4.5f}, {2, 0, -1}, {2, 3, 4.5f}}},
                                           FollowCase{"OneOfTwoPartsOfAFloatingDynamicBodyMoved",
                                                      [](PhysicsScene& s) { return twoPartBody(s, false); },
                                                      {{0, 0, 4.5f}, {2, 0, 4.5f}, {2, 3, -1}},
                                                      {{0, 0, 4.5f}, {2, 0, -1}, {2, 3, 4.5f}}},
                                           FollowCase{"BodyUnderARotatedParentThatIsTurnedAndScaled",
                                                      [](PhysicsScene& s) -> std::function<void()> {
                                                        // yawed 90 degrees and x2: the body at local (0, 0,
                                                        // 1) sits at (12, 0, 0) and its 4 x 1 x 1 box runs 8
                                                        // m along z, 2 m high
                                                        SceneObject* p = s.object("parent", {10, 0, 0});
                                                        p->setLocalScale(Vec3(2));
                                                        p->setEulerAngles({0, 90, 0});
                                                        SceneObject* c = s.object("body", {0, 0, 0}, p);
                                                        c->setLocalPosition({0, 0, 1});
                                                        PhysicsScene::body(addBox(c, {4, 1, 1}), true);
                                                        // unturned and x4: the body moves to (10, 0, 4), its
                                                        // box 16 m along x, 4 m high
                                                        return [p] {
                                                          p->setEulerAngles({0, 0, 0});
                                                          p->setLocalScale(Vec3(4));
                                                        };
                                                      },
                                                      {{12, 0, 4}, {12, 3.9f, 4}, {10, 0, -1}},
                                                      {{10, 4, 3}, {17.9f, 4, 3}, {12, 0, -1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CollidersFollowScale, ADynamicCrateScaledUpRestsOnItsNewSize) {
  PhysicsScene s;
  s.box("floor", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject* crate = s.object("crate", {0, 0.5f, 0});
  crate->addComponent<BoxCollider>();
  crate->addComponent<Rigidbody>();
  s.step(20);
  ASSERT_NEAR(crate->position().y, 0.5f, 0.05f);
  crate->setLocalScale(Vec3(3));
  s.step(60);
  EXPECT_NEAR(crate->position().y, 1.5f, 0.05f);
  EXPECT_NEAR(crate->position().x, 0, 0.05f) << "pushed straight up out of the floor";
}

}  // namespace
}  // namespace tp::test
