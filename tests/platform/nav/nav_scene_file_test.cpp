// A scene file marks the walkable floor and an obstacle; loading it builds the mesh with the
// file's own settings, and its customer walks round the counter.

#include <gtest/gtest.h>

#include "nav_test_world.h"

namespace tp {
namespace {

using test::NavWorld;

TEST(NavSceneFile, LoadedSceneBuildsItsMeshAndItsAgentWalks) {
  NavWorld t;
  std::string error;
  ASSERT_TRUE(t.world.loadSceneFile(TP_FIXTURES_DIR "/nav/shop_floor.json", &error)) << error;
  ASSERT_FALSE(t.nav.mesh().empty()) << "built in afterSceneLoad, before any frame";
  EXPECT_FLOAT_EQ(t.nav.buildSettings().agentRadius, 0.3f) << "the file's settings override the defaults";
  EXPECT_FLOAT_EQ(t.nav.buildSettings().maxSlope, 40.0f);
  EXPECT_FLOAT_EQ(t.nav.buildSettings().cellSize, NavBuildSettings{}.cellSize);

  auto* customer = t.world.findObject("Customer")->getComponent<NavAgent>();
  ASSERT_NE(customer, nullptr);
  EXPECT_FLOAT_EQ(customer->speed, 2.5f);
  EXPECT_FALSE(customer->autoBraking);
  t.world.frame(test::kFrame);
  ASSERT_TRUE(customer->setDestination(Vec3(6, 0, 6)));

  // The counter is 8 m long, turned 45 degrees: it lies across the diagonal the customer wants.
  const Vec3 along = glm::normalize(Vec3(1, 0, -1));
  const Vec3 across = glm::normalize(Vec3(1, 0, 1));
  bool hitCounter = false;
  const int frames =
      t.runUntil([&] { return NavWorld::arrived(*customer); }, 60 * 20,
                 [&] {
                   const Vec3 p = customer->object().position();
                   hitCounter |= std::abs(glm::dot(p, along)) < 4 && std::abs(glm::dot(p, across)) < 0.5f;
                 });
  ASSERT_GT(frames, 0);
  EXPECT_FALSE(hitCounter);
  EXPECT_LE(customer->remainingDistance(), customer->stoppingDistance);

  // Loading the scene again replaces the old one: its customer left the crowd, the new one joined.
  ASSERT_TRUE(t.world.loadSceneFile(TP_FIXTURES_DIR "/nav/shop_floor.json", &error)) << error;
  EXPECT_EQ(t.nav.agentCount(), 1u);
}

}  // namespace
}  // namespace tp
