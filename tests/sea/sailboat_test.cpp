// The sailboat of the first two worlds on the shipped scenes: it sails its oval route through the
// far sea by itself, round and round, facing where it goes, with a solid hull that a swimmer
// bumps into instead of passing through.

#include <gtest/gtest.h>

#include "../ui/game_ui_fixture.h"
#include "platform/nav/nav_module.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "sea/path_follower.h"
#include "sea/sea_module.h"

namespace tp::test {
namespace {

class SailboatTest : public GameUiTest {
 protected:
  SailboatTest() {
    registerNavTypes(TypeRegistry::global());
    registerSeaTypes(TypeRegistry::global());
    installNav(tw.world());
  }
};

TEST_F(SailboatTest, TheSailboatSailsItsRouteRoundAndRoundWithASolidHull) {
  for (int scene : {1, 2}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(tw->loadSceneNow(scene));
    tw.step(2);
    PathFollower* boat = nullptr;
    for (PathFollower* f : tw->findComponents<PathFollower>())
      if (f->object().name() == "Boat") boat = f;
    ASSERT_NE(boat, nullptr);
    const Collider* hull = boat->object().getComponent<Collider>();
    ASSERT_NE(hull, nullptr);
    EXPECT_FALSE(hull->isTrigger()) << "solid: a swimmer cannot pass through it";
    EXPECT_TRUE(boat->IsMoving()) << "it sets sail by itself";

    // one lap of the 110.6 m oval at 3 m/s takes about 37 s; sail 45 s in steps of 0.5 s
    Vec3 prev = boat->object().position();
    float sailed = 0, minZ = 1e9f, maxZ = -1e9f;
    for (int i = 0; i < 90; ++i) {
      tw.step(30, 1.0f / 60);
      const Vec3 now = boat->object().position();
      const Vec3 way = now - prev;
      sailed += glm::length(way);
      minZ = std::min(minZ, now.z);
      maxZ = std::max(maxZ, now.z);
      if (i > 4 && glm::length(way) > 0.5f) {
        EXPECT_GT(glm::dot(boat->object().forward(), glm::normalize(way)), 0.9f)
            << "facing its way, step " << i;
      }
      prev = now;
    }
    EXPECT_NEAR(sailed, 3.0f * 45, 12) << "a steady 3 m/s (chords of a curve are a little short)";
    EXPECT_GT(minZ, 54) << "clear of the beach and the near sea";
    EXPECT_LT(maxZ, 70) << "inside the sea's edge";
    EXPECT_LT(boat->TraveledDistance(), 110.6f) << "the lap ended and a new one began";
  }
}

}  // namespace
}  // namespace tp::test
