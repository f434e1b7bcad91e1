// A walking character: a capsule with a rigid body and frozen rotation that game code translates
// every step, on a floor with a wall and a 3 m drop to a lower floor.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_test_support.h"

namespace tp::test {
namespace {

/// Moves its object by direction x speed x step in every fixed step, as the player controller does.
class Walker : public Component {
 public:
  Vec3 direction{0};
  float speed = 0;
  void fixedTick() override { object().translate(direction * speed * Time::delta, Space::World); }
};

class WalkingBody : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::global().add<Walker>("Walker");
    // upper floor: top at y = 0, x and z in [-5, 5]; lower floor 3 m below; a 0.2 m wall at x = 3
    s.box("floor", {0, -0.5f, 0}, {10, 1, 10});
    s.box("lower", {0, -3.5f, 0}, {40, 1, 40});
    s.box("wall", {3, 1.5f, 0}, {0.2f, 3, 10});
    player = s.object("player", {0, 1, 0});  // capsule bottom on the floor
    auto* cap = player->addComponent<CapsuleCollider>();
    cap->setRadius(0.4f);
    cap->setHeight(2);
    rb = player->addComponent<Rigidbody>();
    rb->setFreezeRotation(true);
    player->addComponent<Recorder>();
    walker = player->addComponent<Walker>();
  }
  void walk(Vec3 dir, float speed) {
    walker->direction = glm::normalize(dir);
    walker->speed = speed;
  }
  void settle() { s.step(10); }

  PhysicsScene s;
  SceneObject* player = nullptr;
  Rigidbody* rb = nullptr;
  Walker* walker = nullptr;
};

TEST_F(WalkingBody, StandsOnTheFloorWithoutSinking) {
  s.step(100);
  EXPECT_NEAR(player->position().y, 1.0f, 0.02f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
  EXPECT_EQ(reportLog(), (std::vector<std::string>{"0 floor.touch(player)", "0 player.touch(floor)"}));
}

TEST_F(WalkingBody, SlidesAlongTheWall) {
  settle();
  player->setPosition({1.5f, player->position().y, -4});
  walk({1, 0, 1}, 4);
  s.step(100);  // 2 s: 5.7 m of travel along z once it meets the wall
  const Vec3 p = player->position();
  EXPECT_LE(p.x, 2.9f - 0.4f + 0.005f);  // wall face minus radius
  EXPECT_GT(p.x, 2.4f);                  // pressed against it, not bounced off
  EXPECT_GT(p.z, -4 + 5.0f);
  EXPECT_NEAR(p.y, 1.0f, 0.03f);
  EXPECT_EQ(player->rotation(), Quat(1, 0, 0, 0));
}

TEST_F(WalkingBody, WalksOffTheEdgeFallsAndLands) {
  settle();
  walk({-1, 0, 0}, 4);
  float lowest = 1;
  for (int i = 0; i < 150; ++i) {
    s.step();
    lowest = std::min(lowest, player->position().y);
    if (player->position().x < -7) walk({-1, 0, 0}, 0);
  }
  EXPECT_LT(player->position().x, -5.4f);
  EXPECT_NEAR(player->position().y, -2.0f, 0.03f);  // standing on the lower floor
  EXPECT_GT(lowest, -2.1f);                         // landed, did not sink through
  ASSERT_FALSE(reportLog().empty());
  EXPECT_EQ(reportLog().back().substr(reportLog().back().find(' ')), " player.touch(lower)");
}

TEST_F(WalkingBody, JumpFromTheFloorRisesAsHighAsGravityAllows) {
  settle();
  const float start = player->position().y;
  rb->addVelocityChange({0, 5, 0});
  float top = start;
  for (int i = 0; i < 100; ++i) {
    s.step();
    top = std::max(top, player->position().y);
  }
  EXPECT_NEAR(top - start, 25.0f / (2 * 9.81f), 0.08f);
  EXPECT_NEAR(player->position().y, start, 0.02f);  // and comes back down to stand
}

enum class Push { Velocity, Translation };

class FastBody : public WalkingBody, public ::testing::WithParamInterface<Push> {};

TEST_P(FastBody, DoesNotTunnelThroughAThinWallAt20MetresPerSecond) {
  // a small ball moves 0.4 m per step, four times its radius and twice the wall's thickness
  SphereCollider* ball = s.ball("ball", {0, 1, 2}, 0.1f);
  Rigidbody* fast = PhysicsScene::body(ball, false, false);
  auto* push = ball->object().addComponent<Walker>();
  if (GetParam() == Push::Velocity) {
    fast->setVelocity({20, 0, 0});
  } else {
    push->direction = {1, 0, 0};
    push->speed = 20;
  }
  for (int i = 0; i < 50; ++i) {
    s.step();
    ASSERT_LT(ball->object().position().x, 2.9f) << "frame " << i;
  }
  EXPECT_GT(ball->object().position().x, 2.5f);
}

INSTANTIATE_TEST_SUITE_P(Pushes, FastBody, ::testing::Values(Push::Velocity, Push::Translation),
                         [](const auto& info) {
                           return info.param == Push::Velocity ? "Velocity" : "Translation";
                         });

TEST_F(WalkingBody, LongMoveIsATeleportThroughTheWall) {
  settle();
  player->setPosition({4.5f, 1, 0});  // 4.5 m away: beyond the sweep limit
  s.step(5);
  EXPECT_NEAR(player->position().x, 4.5f, 0.01f);
}

}  // namespace
}  // namespace tp::test
