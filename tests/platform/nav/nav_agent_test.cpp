// NavAgent in a headless world: planning, walking, arriving, stopping, warping and joining late.

#include <gtest/gtest.h>

#include "nav_test_world.h"

namespace tp {
namespace {

using test::NavWorld;

// Walks agents over small floors built in code and checks their paths, positions and state frame
// by frame. Floors and walls are placed first; a world frame then builds the mesh and puts enabled
// agents on it, and a destination set after that is planned during the next frame. Longer walks go
// through runUntil, which steps the world up to a frame limit and gives a positive count once its
// condition holds. Exact plans are also asked for directly with calculatePath, which answers at
// once and needs no walking.
TEST(NavAgent, WalksAroundAnObstacleAndArrivesWithinItsStoppingDistance) {
  // The tour: a floor and a tank in the way, built in code; the mesh builds after the first ticks.
  NavWorld t;
  t.floor(Vec3(0), Vec2(30, 30));
  // The tank covers x from -2 to 2 and z from -3 to 3, squarely across the straight line from x =
  // -8 to x = 8.
  t.wall(Vec3(0, 1, 0), Vec3(4, 2, 6));
  NavAgent* a = t.agent(Vec3(-8, 0, 0));
  a->stoppingDistance = 0.3f;
  const Quat heading = quatFromEuler(Vec3(0, 30, 0));
  a->object().setRotation(heading);
  t.world.frame(test::kFrame);
  ASSERT_FALSE(t.nav.mesh().empty());
  ASSERT_TRUE(a->isOnNavMesh());

  ASSERT_TRUE(a->setDestination(Vec3(8, 0, 0)));
  EXPECT_TRUE(a->pathPending());
  EXPECT_EQ(a->remainingDistance(), std::numeric_limits<float>::infinity()) << "unknown while pending";
  t.world.frame(test::kFrame);
  EXPECT_FALSE(a->pathPending()) << "planned within a frame";
  EXPECT_TRUE(a->hasPath());
  EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
  // The straight line is 16 m. Even a path touching the tank's corners takes about 6.7 + 4 + 6.7 =
  // 17.4 m, so 16.5 separates the two.
  EXPECT_GT(a->remainingDistance(), 16.5f) << "the way round the tank, not the straight line";

  bool touchedTank = false;
  const int frames = t.runUntil([&] { return NavWorld::arrived(*a); }, 60 * 20,
                                [&] {
                                  const Vec3 p = a->object().position();
                                  // Sampled during the walk, as a check at the end would miss an
                                  // agent that cut through. The 0.2 m margin demands some
                                  // clearance for the agent's body as well as its centre.
                                  touchedTank |= std::abs(p.x) < 2 + 0.2f && std::abs(p.z) < 3 + 0.2f;
                                });
  ASSERT_GT(frames, 0) << "never arrived; at " << a->object().position().x << ", "
                       << a->object().position().z;
  EXPECT_FALSE(touchedTank);
  EXPECT_LE(a->remainingDistance(), a->stoppingDistance);
  EXPECT_LE(glm::distance(a->object().position(), Vec3(8, 0, 0)), 0.3f + 1e-3f);
  // A quaternion and its negative are the same rotation, hence the absolute value; a result of 1
  // means the heading is unchanged.
  EXPECT_GT(std::abs(glm::dot(a->object().rotation(), heading)), 1 - 1e-6f)
      << "agents never turn their object";
  // It stays put once there.
  for (int i = 0; i < 30; ++i) t.world.frame(test::kFrame);
  EXPECT_LT(glm::length(a->velocity()), 0.05f);
  EXPECT_LE(a->remainingDistance(), a->stoppingDistance);
}

TEST(NavAgent, AutoBrakingOffKeepsFullSpeedToTheEnd) {
  // Without braking the last metre is walked at full speed; with it the agent creeps in.
  struct Case {
    bool autoBraking;
    bool fastAtEnd;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    // A fresh world for each case, so that nothing carries over from the other setting.
    NavWorld t;
    t.floor(Vec3(0), Vec2(30, 30));
    NavAgent* a = t.agent(Vec3(-5, 0, 0));
    a->autoBraking = c.autoBraking;
    a->stoppingDistance = 0.1f;
    t.world.frame(test::kFrame);
    a->setDestination(Vec3(5, 0, 0));
    float speedNearEnd = 0;
    ASSERT_GT(t.runUntil([&] { return NavWorld::arrived(*a); }, 600,
                         [&] {
                           const float d = glm::distance(a->object().position(), Vec3(5, 0, 0));
                           // The window closes at 0.15 m, before the stopping distance of 0.1 m,
                           // so the final halt is left out. The highest speed seen inside it is
                           // kept.
                           if (d < 0.4f && d > 0.15f)
                             speedNearEnd = std::max(speedNearEnd, glm::length(a->velocity()));
                         }),
              0);
    EXPECT_EQ(speedNearEnd > 0.8f * a->speed, c.fastAtEnd)
        << "autoBraking " << c.autoBraking << ": " << speedNearEnd;
  }
}

TEST(NavAgent, StoppedOrDisabledAgentsDoNotMove) {
  NavWorld t;
  t.floor(Vec3(0), Vec2(30, 30));
  NavAgent* stopped = t.agent(Vec3(-5, 0, -3));
  NavAgent* disabled = t.agent(Vec3(-5, 0, 3));
  t.world.frame(test::kFrame);
  stopped->setDestination(Vec3(5, 0, -3));
  disabled->setDestination(Vec3(5, 0, 3));
  for (int i = 0; i < 40; ++i) t.world.frame(test::kFrame);
  ASSERT_GT(stopped->object().position().x, -5 + 0.5f) << "both walk at first";
  stopped->isStopped = true;
  disabled->setEnabled(false);
  EXPECT_FALSE(disabled->setDestination(Vec3(0))) << "a disabled agent takes no orders";
  EXPECT_EQ(t.nav.agentCount(), 1u) << "the disabled one left the crowd";
  // One frame for the stop to take effect before the reference positions are read.
  t.world.frame(test::kFrame);
  const Vec3 s0 = stopped->object().position(), d0 = disabled->object().position();
  for (int i = 0; i < 60; ++i) t.world.frame(test::kFrame);
  EXPECT_LT(glm::distance(stopped->object().position(), s0), 0.01f);
  // Compared exactly, since an agent outside the crowd is not moved at all; the stopped one is
  // still in it and gets a small tolerance.
  EXPECT_EQ(disabled->object().position(), d0);
  EXPECT_TRUE(stopped->hasPath()) << "stopping keeps the path";

  // The stopped agent gets no new destination, so it can arrive only by resuming the path it kept.
  stopped->isStopped = false;
  disabled->setEnabled(true);
  disabled->setDestination(Vec3(5, 0, 3));
  ASSERT_GT(t.runUntil([&] { return NavWorld::arrived(*stopped) && NavWorld::arrived(*disabled); }, 600), 0)
      << "both walk on";
}

TEST(NavAgent, LateAgentsJoinSnappedAndWarpAndTeleportsAreFollowed) {
  NavWorld t;
  t.floor(Vec3(0), Vec2(20, 20));
  t.world.frame(test::kFrame);
  // A customer from a pool appears half a metre above the floor after the mesh was built.
  NavAgent* a = t.agent(Vec3(2, 0.5f, 2));
  t.world.frame(test::kFrame);
  ASSERT_TRUE(a->isOnNavMesh());
  EXPECT_NEAR(a->object().position().y, 0, 0.15f) << "snapped onto the floor";
  EXPECT_NEAR(a->object().position().x, 2, 0.01f);

  a->setDestination(Vec3(6, 0, 6));
  t.world.frame(test::kFrame);
  ASSERT_TRUE(a->warp(Vec3(-6, 0, -6)));
  // No frame has run since the warp: the object moves within the call itself.
  EXPECT_NEAR(a->object().position().x, -6, 0.01f);
  EXPECT_FALSE(a->warp(Vec3(80, 0, 0))) << "no mesh there";
  EXPECT_NEAR(a->object().position().x, -6, 0.01f) << "a failed warp leaves it where it was";
  // Game code moving the object is a teleport too; the destination is kept across both.
  a->object().setPosition(Vec3(-6, 0, 6));
  t.world.frame(test::kFrame);
  EXPECT_NEAR(a->object().position().z, 6, 0.1f);
  // The destination (6, 6) was set before the warp and is not set again, so arriving there shows
  // that it survived both jumps.
  ASSERT_GT(t.runUntil([&] { return NavWorld::arrived(*a); }, 600), 0)
      << a->object().position().x << ", " << a->object().position().z;
  const Vec3 at = a->object().position();
  // Measured on the ground plane, because the mesh height may differ a little from the floor's. No
  // stopping distance was set here, so kArriveDistance is the limit.
  EXPECT_LT(glm::distance(Vec2(at.x, at.z), Vec2(6, 6)), NavAgent::kArriveDistance + 1e-3f);

  a->resetPath();
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->remainingDistance(), std::numeric_limits<float>::infinity());
}

TEST(NavAgent, UnreachableDestinationWalksToTheNearestPoint) {
  NavWorld t;
  t.floor(Vec3(0), Vec2(30, 30));
  // A wall right across the floor.
  t.wall(Vec3(0, 1, 0), Vec3(0.5f, 2, 32));
  NavAgent* a = t.agent(Vec3(-6, 0, 0));
  a->stoppingDistance = 0.2f;
  t.world.frame(test::kFrame);
  a->setDestination(Vec3(6, 0, 0));
  t.world.frame(test::kFrame);
  EXPECT_EQ(a->pathStatus(), NavPathStatus::Partial);
  // destination() gives the end of the path found, not the requested point at x = 6.
  EXPECT_LT(a->destination().x, 0) << "its path ends on its own side";
  ASSERT_GT(t.runUntil([&] { return NavWorld::arrived(*a); }, 600), 0);
  // The wall's near face is at -0.25 and the mesh is expected to end about 0.4 m short of it, at
  // -0.65. The tolerance has to take in the 0.2 m stopping distance too.
  EXPECT_NEAR(a->object().position().x, -0.25f - 0.4f, 0.35f);
}

TEST(NavSystem, CalculatePathForGameCodeThroughTheCurrentWorld) {
  NavWorld t;
  NavPath path;
  // The static call takes no world; it finds the one NavWorld has set up, which has no floor so
  // far.
  EXPECT_EQ(Navigation::calculatePath(Vec3(0), Vec3(1, 0, 0), path), NavPathStatus::Invalid) << "no mesh yet";
  t.floor(Vec3(0), Vec2(10, 10));
  t.world.frame(test::kFrame);
  EXPECT_EQ(Navigation::calculatePath(Vec3(-3, 0, 0), Vec3(3, 0, 0), path), NavPathStatus::Complete);
  EXPECT_NEAR(path.length(), 6, 0.05f);

  NavDebugView view;
  NavAgent* a = t.agent(Vec3(-3, 0, -3));
  t.world.frame(test::kFrame);
  a->setDestination(Vec3(3, 0, 3));
  t.world.frame(test::kFrame);
  t.nav.debugView(view);
  EXPECT_GE(view.outlines.size(), 4u);
  ASSERT_FALSE(view.paths.empty());
  // The last segment drawn must end at the agent's destination.
  EXPECT_LT(glm::distance(view.paths.back().b, Vec3(3, 0, 3)), 0.15f);
}

TEST(NavAgent, CalculatePathPlansFromWhereItStandsWithoutMovingIt) {
  NavWorld t;
  t.floor(Vec3(0), Vec2(10, 10));
  t.wall(Vec3(0, 0, 0), Vec3(1, 2, 6));
  NavAgent* a = t.agent(Vec3(-3, -1.2f, 0));  // below the floor, as a swimmer floats below the mesh
  a->setEnabled(false);                       // a walker that steers itself: never in the crowd
  t.world.frame(test::kFrame);
  NavPath path;
  ASSERT_EQ(a->calculatePath(Vec3(3, 0, 0), path), NavPathStatus::Complete);
  // A straight path has two corners, its start and its end, so a third means a bend.
  EXPECT_GT(path.corners.size(), 2u) << "round the wall";
  EXPECT_LT(glm::distance(path.corners.back(), Vec3(3, 0, 0)), 0.15f);
  t.world.frame(test::kFrame);
  EXPECT_EQ(a->object().position(), Vec3(-3, -1.2f, 0)) << "planning never snaps or moves the object";
  // The floor ends at x = 5, so the path can lead only part of the way.
  EXPECT_EQ(a->calculatePath(Vec3(30, 0, 0), path), NavPathStatus::Partial) << "beyond the floor";
  a->object().setPosition(Vec3(40, 0, 40));
  EXPECT_EQ(a->calculatePath(Vec3(3, 0, 0), path), NavPathStatus::Invalid) << "standing off the mesh";
  // The same path object still held the partial result, so a failed plan must clear the old
  // corners.
  EXPECT_TRUE(path.corners.empty());
}

}  // namespace
}  // namespace tp
