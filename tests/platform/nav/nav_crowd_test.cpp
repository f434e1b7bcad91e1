// Many agents at once: local avoidance through a doorway, and the crowd's bookkeeping when
// agents come and go.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "nav_test_world.h"

namespace tp {
namespace {

using test::NavWorld;

// Where the agents that have not arrived are, for a failure message.
std::string stragglers(const std::vector<NavAgent*>& agents) {
  std::string m;
  for (const NavAgent* a : agents)
    if (!NavWorld::arrived(*a))
      m += fmt::format(" [at {:.2f}, {:.2f}: {:.2f} m to go]", a->object().position().x,
                       a->object().position().z, a->remainingDistance());
  return m;
}

TEST(NavCrowd, FortyAgentsPassADoorwayAndAllArrive) {
  NavWorld t;
  t.floor(Vec3(0), Vec2(40, 20));
  // A wall along x = 0 with a 2 m doorway at z in [-1, 1].
  t.wall(Vec3(0, 1, -5.5f), Vec3(0.5f, 2, 9));
  t.wall(Vec3(0, 1, 5.5f), Vec3(0.5f, 2, 9));
  std::vector<NavAgent*> agents;
  std::vector<Vec3> targets;
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 8; ++col) {
      // Spots 2 x 2.5 m apart: room for a 0.8 m wide agent to pass between two that stand.
      const float z = -5.0f + row * 2.5f;
      NavAgent* a = t.agent(Vec3(-17.0f + col * 2.0f, 0, z));
      a->stoppingDistance = 0.3f;
      a->speed = 2.5f;
      agents.push_back(a);
      targets.emplace_back(3.0f + col * 2.0f, 0, z);  // the nearest to the door go furthest
    }
  t.world.frame(test::kFrame);
  for (size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(agents[i]->setDestination(targets[i]));

  int throughWall = 0;
  const int frames = t.runUntil(
      [&] {
        for (NavAgent* a : agents)
          if (!NavWorld::arrived(*a)) return false;
        return true;
      },
      60 * 60,
      [&] {
        for (NavAgent* a : agents) {
          const Vec3 p = a->object().position();
          if (std::abs(p.x) < 0.25f && std::abs(p.z) > 1.0f) ++throughWall;
        }
      });
  int arrived = 0;
  for (NavAgent* a : agents) arrived += NavWorld::arrived(*a);
  RecordProperty("frames", frames);
  ASSERT_GT(frames, 0) << arrived << " of 40 arrived in a minute:" << stragglers(agents);
  EXPECT_EQ(throughWall, 0);
  for (size_t i = 0; i < agents.size(); ++i)
    EXPECT_LT(glm::distance(agents[i]->object().position(), targets[i]), 0.5f) << "agent " << i;
  // Agents keep apart: no two overlap much once they stand at their spots.
  for (size_t i = 0; i < agents.size(); ++i)
    for (size_t j = i + 1; j < agents.size(); ++j)
      EXPECT_GT(glm::distance(agents[i]->object().position(), agents[j]->object().position()), 0.5f);
}

TEST(NavCrowd, AgentsComingAndGoingKeepTheirOwnPaths) {
  // Pools disable and re-enable customers in any order: the crowd's slots must not get mixed up.
  NavWorld t;
  t.floor(Vec3(0), Vec2(30, 30));
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 6; ++i) agents.push_back(t.agent(Vec3(-10, 0, -7.5f + i * 3)));
  t.world.frame(test::kFrame);
  for (int i = 0; i < 6; ++i) agents[i]->setDestination(Vec3(10, 0, -7.5f + i * 3));
  for (int f = 0; f < 30; ++f) t.world.frame(test::kFrame);
  agents[1]->setEnabled(false);
  agents[4]->object().setActive(false);
  t.world.frame(test::kFrame);
  agents[1]->setEnabled(true);
  agents[1]->setDestination(Vec3(10, 0, -4.5f));
  agents[4]->object().setActive(true);
  EXPECT_FALSE(agents[4]->hasPath()) << "leaving the crowd forgets the errand";
  agents[4]->setDestination(Vec3(10, 0, 4.5f));
  t.world.destroy(&agents[5]->object());
  agents.pop_back();
  ASSERT_GT(t.runUntil(
                [&] {
                  for (NavAgent* a : agents)
                    if (!NavWorld::arrived(*a)) return false;
                  return true;
                },
                60 * 20),
            0)
      << stragglers(agents);
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(agents[i]->object().position().z, -7.5f + i * 3, 0.1f) << "agent " << i;
  EXPECT_EQ(t.nav.agentCount(), 5u);
}

}  // namespace
}  // namespace tp
