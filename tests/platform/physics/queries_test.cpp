// Ray casts and overlaps: layer masks, triggers ignored by rays, one collider on its own.
#include <gtest/gtest.h>

#include "physics_test_support.h"
#include "platform/physics/physics.h"

namespace tp::test {
namespace {

class Queries : public ::testing::Test {
 protected:
  void SetUp() override {
    floor = s.box("floor", {0, -0.5f, 0}, {20, 1, 20}, false, false);
    floor->object().setLayer(s.layer("Ground"));
    tank = s.box("tank", {0, 1, 5}, {2, 2, 2}, false, false);  // top at y = 2, faces z = 4 and 6
    tank->object().setLayer(s.layer("Tank"));
    zone = s.box("zone", {0, 1, 0}, {4, 2, 4}, true, false);  // a trigger right above the floor
  }
  PhysicsScene s;
  BoxCollider *floor, *tank, *zone;
};

struct RayCase {
  const char* name;
  Vec3 origin, direction;
  float maxDistance;
  std::vector<const char*> layers;  // empty: everything
  const char* hit;                  // object name, or null for no hit
  float distance;
  Vec3 normal;
};

// gtest prints the case by its name (not its bytes) in the test list and in failures
inline void PrintTo(const RayCase& c, std::ostream* os) {
  *os << c.name;
}
class Rays : public Queries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, HitTheNearestSolidColliderOfTheMask) {
  const RayCase& c = GetParam();
  LayerMask mask = LayerMask::everything();
  if (!c.layers.empty()) {
    mask = LayerMask::nothing();
    for (const char* l : c.layers) mask.bits |= LayerMask::of(s.layer(l)).bits;
  }
  RaycastHit hit;
  const bool found = Physics::raycast(c.origin, c.direction, c.maxDistance, mask, hit);
  ASSERT_EQ(found, c.hit != nullptr);
  if (!found) return;
  EXPECT_EQ(hit.collider->object().name(), c.hit);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Rays,
    ::testing::Values(
        RayCase{"GroundBelowThroughATrigger", {0, 5, 0}, {0, -1, 0}, 100, {}, "floor", 5, {0, 1, 0}},
        RayCase{"UnnormalisedDirection", {0, 5, 0}, {0, -3, 0}, 100, {}, "floor", 5, {0, 1, 0}},
        RayCase{"TooShort", {0, 5, 0}, {0, -1, 0}, 4.9f, {}, nullptr, 0, {}},
        RayCase{"TankTopFirst", {0, 5, 5}, {0, -1, 0}, 100, {}, "tank", 3, {0, 1, 0}},
        RayCase{"MaskSkipsTheTank", {0, 5, 5}, {0, -1, 0}, 100, {"Ground"}, "floor", 5, {0, 1, 0}},
        RayCase{"TankSideOnly", {0, 1, -5}, {0, 0, 1}, 100, {"Tank"}, "tank", 9, {0, 0, -1}},
        RayCase{"MaskWithNothingOnIt", {0, 5, 0}, {0, -1, 0}, 100, {"Fish"}, nullptr, 0, {}},
        RayCase{"InfiniteLength", {0, 5, 0}, {0, -1, 0}, Physics::kInfinity, {}, "floor", 5, {0, 1, 0}},
        RayCase{"ZeroDirection", {0, 5, 0}, {0, 0, 0}, 100, {}, nullptr, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, RaycastAllListsSolidHitsNearestFirst) {
  std::vector<RaycastHit> hits;
  ASSERT_EQ(Physics::raycastAll({0, 5, 5}, {0, -1, 0}, 100, LayerMask::everything(), hits), 2);
  EXPECT_EQ(hits[0].collider, tank);
  EXPECT_EQ(hits[1].collider, floor);
  EXPECT_NEAR(hits[1].distance, 5, 1e-3f);
}

TEST_F(Queries, OneColliderAloneIncludingTriggers) {
  RaycastHit hit;
  // the floor is nearer, but only the tank is asked
  ASSERT_TRUE(tank->raycast({0, 1, -5}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.collider, tank);
  EXPECT_NEAR(hit.distance, 9, 1e-3f);
  EXPECT_FALSE(tank->raycast({0, 5, 0}, {0, -1, 0}, 100, hit));
  ASSERT_TRUE(zone->raycast({0, 5, 0}, {0, -1, 0}, 100, hit));
  EXPECT_NEAR(hit.distance, 3, 1e-3f);
}

TEST_F(Queries, RaysFollowMovedSceneryAtOnce) {
  tank->object().setPosition({0, 1, 0});  // placed by game code this frame
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, tank);
  tank->object().setPosition({0, 1, 5});  // moved again in the same phase: sync() says so
  s.physics().sync();
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, floor);
}

TEST_F(Queries, OverlapSphereFindsCollidersAndTriggersInIdOrder) {
  std::vector<Collider*> found;
  EXPECT_EQ(Physics::overlapSphere({0, 0.5f, 3}, 1.1f, LayerMask::everything(), found), 3);
  EXPECT_EQ(found, (std::vector<Collider*>{floor, tank, zone}));
  Physics::overlapSphere({0, 0.5f, 3}, 1.1f, LayerMask::of(s.layer("Tank")), found);
  EXPECT_EQ(found, (std::vector<Collider*>{tank}));
}

TEST_F(Queries, BadSizesAreMadeTinyAndNaNPositionsSkipped) {
  tank->setSize({2, -1, 0});  // reported, clamped to 1 mm
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 5, 5}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, tank);
  EXPECT_NEAR(hit.distance, 4, 0.01f);
  EXPECT_LT(tank->bounds().size().y, 0.01f);

  SphereCollider* fish = s.ball("fish", {0, 3, 0}, 0.5f);
  PhysicsScene::body(fish, true);
  s.step();
  fish->object().setPosition({0, std::nanf(""), 0});
  s.step(2);  // reported; the body stays where it was
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, fish);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(Queries, BodyUnderABodyMovesAsPartOfIt) {
  SceneObject* crate = s.object("crate", {0, 3, 0});
  crate->addComponent<BoxCollider>();
  Rigidbody* outer = crate->addComponent<Rigidbody>();
  SceneObject* lid = s.object("lid", {0, 4, 0}, crate);
  auto* lidBox = lid->addComponent<BoxCollider>();
  lid->addComponent<Rigidbody>();  // reported: treated as part of the crate
  s.step(100);
  EXPECT_EQ(lidBox->attachedRigidbody(), outer);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.03f);  // landed on the floor with the lid on top
  EXPECT_NEAR(lid->position().y, 1.5f, 0.03f);
}

}  // namespace
}  // namespace tp::test
