// The autopilot's way round an obstacle, on a walker of its own: a point that walks at 4 m/s
// towards a target straight behind a wall, sliding along the wall where it meets it, as the
// character does. Steered by AutopilotSidestep with the autopilot's own settings, it must round
// walls short and long, with the near end on either side, in well under a minute; with nothing in
// the way it never steps aside.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/autopilot_sidestep.h"

namespace {

struct WallCase {
  const char* name;
  float left, right;  // the wall runs along z = 0 from x = -left to x = right (0, 0: no wall)
  float limit;        // seconds by which the walker must stand at the target
  int maxSteps;       // steps aside it may take
};
void PrintTo(const WallCase& c, std::ostream* os) {
  *os << c.name;
}

class AutopilotRoundsAWall : public ::testing::TestWithParam<WallCase> {};

TEST_P(AutopilotRoundsAWall, ReachesTheTargetBehindIt) {
  const WallCase& c = GetParam();
  const tp::AutopilotSettings settings;
  tp::AutopilotSidestep sidestep(settings.StuckAfter, settings.SidestepFor);
  constexpr float kSpeed = 4, kRadius = 0.3f, kDt = 1.0f / 60;
  const tp::Vec2 target(0, 6);
  tp::Vec2 at(0, -2);
  sidestep.restart(0);
  int steps = 0, lastRound = 0;
  double t = 0;
  for (; t < c.limit && glm::length(target - at) > 0.5f; t += kDt) {
    tp::Vec2 dir = glm::normalize(target - at);
    if (const int side = sidestep.update(t, glm::length(target - at), true); side != 0)
      dir = tp::Vec2(-dir.y, dir.x) * static_cast<float>(side);
    if (sidestep.round() > lastRound) ++steps;
    lastRound = sidestep.round();
    tp::Vec2 next = at + dir * kSpeed * kDt;
    // the wall stops the move across it and lets the walker slide along it
    const bool crosses = (at.y < -kRadius) != (next.y < -kRadius) || std::fabs(next.y) < kRadius;
    if (crosses && next.x > -c.left - kRadius && next.x < c.right + kRadius && (c.left > 0 || c.right > 0))
      next.y = at.y;
    at = next;
  }
  EXPECT_LE(glm::length(target - at), 0.5f)
      << "after " << t << " s the walker stands at (" << at.x << ", " << at.y << ")";
  EXPECT_LE(steps, c.maxSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, AutopilotRoundsAWall,
    ::testing::Values(WallCase{"nothingInTheWay", 0, 0, 3, 0}, WallCase{"shortWall", 1.5f, 1.5f, 20, 3},
                      // the quay: its near end 3 m to one side, 14 m to the other
                      WallCase{"quayNearEndLeft", 3, 14, 40, 5}, WallCase{"quayNearEndRight", 14, 3, 40, 5},
                      WallCase{"longBothWays", 12, 12, 60, 6}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

TEST(AutopilotSidestep, EachStepAsideIsTwiceAsLongAndOnTheOtherSide) {
  tp::AutopilotSidestep s(1.5f, 1.0f);
  s.restart(0);
  // standing still in front of a wall: every check is a stall
  double t = 0;
  int lastSide = 0;
  double stepStart = -1;
  std::vector<double> lengths;
  std::vector<int> sides;
  for (; t < 60; t += 0.01) {
    const int side = s.update(t, 10.0f, true);
    if (side != 0 && lastSide == 0) {
      stepStart = t;
      sides.push_back(side);
    }
    if (side == 0 && lastSide != 0) lengths.push_back(t - stepStart);
    lastSide = side;
  }
  ASSERT_GE(lengths.size(), 5u);
  const double want[] = {1, 2, 4, 8, 16};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(lengths[i], want[i], 0.02) << "step " << i;
    if (i > 0) {
      EXPECT_EQ(sides[i], -sides[i - 1]) << "step " << i;
    }
  }
  // a new target starts the sweep over with the first, shortest step
  s.restart(t);
  EXPECT_EQ(s.round(), 0);
}

}  // namespace
