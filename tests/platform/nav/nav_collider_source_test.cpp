// Colliders marked navWalkable / navObstacle feed the nav mesh like NavSurface / NavObstacle do.

#include <gtest/gtest.h>

#include "nav_test_world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_module.h"

namespace tp {
namespace {

TEST(NavColliderSource, WalkableAndObstacleCollidersShapeTheMesh) {
  test::NavWorld t;
  registerPhysicsTypes(TypeRegistry::global());
  installPhysics(t.world);
  SceneObject* ground = t.world.createObject("Ground");
  ground->setPosition(Vec3(0, -0.1f, 0));
  auto* g = ground->addComponent<BoxCollider>();
  g->setSize(Vec3(30, 0.2f, 30));
  g->navWalkable = true;
  SceneObject* tank = t.world.createObject("Tank");
  tank->setPosition(Vec3(0, 1, 0));
  auto* k = tank->addComponent<BoxCollider>();
  k->setSize(Vec3(4, 2, 6));
  k->navObstacle = true;
  SceneObject* prop = t.world.createObject("Prop");  // neither flag: ignored
  prop->setPosition(Vec3(-6, 1, 0));
  prop->addComponent<BoxCollider>()->setSize(Vec3(2, 2, 2));

  ASSERT_TRUE(t.nav.rebuild());
  NavPath path;
  ASSERT_EQ(t.nav.calculatePath(Vec3(-9, 0, 0), Vec3(9, 0, 0), path), NavPathStatus::Complete);
  EXPECT_GE(path.corners.size(), 3u) << "bends round the tank";
  for (const Vec3& c : path.corners) {
    EXPECT_FALSE(std::abs(c.x) < 2.2f && std::abs(c.z) < 3.2f) << "corner on the tank";
    EXPECT_NEAR(c.y, 0, 0.2f) << "on the ground collider's top";
  }
  Vec3 p;
  EXPECT_TRUE(t.nav.closestPoint(Vec3(-6, 0, 0), p));
  EXPECT_NEAR(p.x, -6, 0.01f) << "the unflagged prop cuts nothing";
}

// Like a NavSurface or NavObstacle, a flagged collider that comes or goes after the build reaches
// the mesh after the next ticks: the ground collider appears, the tank's collider is switched off
// and on again, and the tank's whole object is deactivated.
TEST(NavColliderSource, FlaggedCollidersSwitchedAfterTheBuildReachTheMesh) {
  test::NavWorld t;
  registerPhysicsTypes(TypeRegistry::global());
  installPhysics(t.world);
  SceneObject* tank = t.world.createObject("Tank");
  tank->setPosition(Vec3(0, 1, 0));
  auto* k = tank->addComponent<BoxCollider>();
  k->setSize(Vec3(4, 2, 6));
  k->navObstacle = true;
  SceneObject* ground = t.world.createObject("Ground");
  ground->setActive(false);
  ground->setPosition(Vec3(0, -0.1f, 0));
  auto* g = ground->addComponent<BoxCollider>();
  g->setSize(Vec3(30, 0.2f, 30));
  g->navWalkable = true;
  EXPECT_FALSE(t.nav.rebuild()) << "nothing walkable yet";

  auto pathBends = [&] {
    NavPath path;
    EXPECT_EQ(t.nav.calculatePath(Vec3(-9, 0, 0), Vec3(9, 0, 0), path), NavPathStatus::Complete);
    return path.corners.size() > 2;
  };
  ground->setActive(true);
  EXPECT_TRUE(t.nav.canPlan()) << "a mesh is on its way";
  t.world.frame(test::kFrame);
  ASSERT_FALSE(t.nav.mesh().empty()) << "the ground collider arrived";
  EXPECT_TRUE(pathBends()) << "round the tank";

  k->setEnabled(false);
  t.world.frame(test::kFrame);
  EXPECT_FALSE(pathBends()) << "the tank's collider is off: straight through";
  k->setEnabled(true);
  t.world.frame(test::kFrame);
  EXPECT_TRUE(pathBends()) << "back on";
  tank->setActive(false);
  t.world.frame(test::kFrame);
  EXPECT_FALSE(pathBends()) << "the tank is inactive";
}

}  // namespace
}  // namespace tp
