// Physics components authored in a scene file: field names, the scene's collision matrix, and
// what the navigation builder reads back.
#include <gtest/gtest.h>

#include "physics_test_support.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"

namespace tp::test {
namespace {

TEST(SceneFields, LoadAsAuthoredAndRunTogether) {
  PhysicsScene s;
  std::string error;
  ASSERT_TRUE(s.w().loadSceneFile(TP_FIXTURES_DIR "/physics/scenes/01_fields.json", &error)) << error;
  SceneObject* player = s.w().findObject("Player");
  auto* cap = player->getComponent<CapsuleCollider>();
  EXPECT_FLOAT_EQ(cap->radius(), 0.3f);
  EXPECT_FLOAT_EQ(cap->height(), 1.6f);
  EXPECT_EQ(cap->center(), Vec3(0, 0.8f, 0));
  auto* rb = player->getComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(rb->mass(), 70);
  EXPECT_EQ(rb->freezeRotation(), (FreezeAxes{true, false, true}));
  auto* crate = s.w().findObject("Crate")->getComponent<BoxCollider>();
  EXPECT_FALSE(crate->enabled());
  EXPECT_TRUE(crate->navObstacle);
  EXPECT_TRUE(s.w().findObject("Catch")->getComponent<SphereCollider>()->isTrigger());
  EXPECT_FALSE(s.physics().layersCollide(s.layer("Player"), s.layer("Item")));
  EXPECT_FALSE(s.physics().layersCollide(s.layer("Fish"), s.layer("Ground")));  // from data/physics.json
  EXPECT_TRUE(s.physics().layersCollide(s.layer("Player"), s.layer("Ground")));

  s.step(100);  // the player falls 3 m onto the generated plane and stands (capsule bottom at y = 0)
  EXPECT_NEAR(player->position().y, 0.0f, 0.03f);

  // the nav builder's view: the enabled colliders with their world triangles
  std::vector<std::string> names;
  std::vector<Vec3> tris;
  s.physics().forEachCollider([&](Collider& c) {
    names.push_back(c.object().name());
    if (c.navWalkable) c.worldTriangles(tris);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"Ground", "Player", "Catch"}));
  ASSERT_EQ(tris.size(), 6u);
  for (const Vec3& v : tris) EXPECT_EQ(v.y, 0.0f);
}

TEST(SceneFields, BoxTrianglesCoverTheRotatedBox) {
  PhysicsScene s;
  BoxCollider* b = s.box("b", {1, 2, 3}, {2, 4, 6}, false, false);
  b->object().setEulerAngles({0, 90, 0});
  std::vector<Vec3> tris;
  b->worldTriangles(tris);
  ASSERT_EQ(tris.size(), 36u);
  Bounds box{tris[0], tris[0]};
  for (const Vec3& v : tris) box = {glm::min(box.min, v), glm::max(box.max, v)};
  EXPECT_NEAR(glm::length(box.min - Vec3(-2, 0, 2)), 0, 1e-4f);  // 6 m along z turned onto x
  EXPECT_NEAR(glm::length(box.max - Vec3(4, 4, 4)), 0, 1e-4f);
  EXPECT_NEAR(glm::length(b->bounds().min - box.min), 0, 1e-4f);
  EXPECT_NEAR(glm::length(b->closestPoint({10, 2, 3}) - Vec3(4, 2, 3)), 0, 1e-4f);
}

}  // namespace
}  // namespace tp::test
