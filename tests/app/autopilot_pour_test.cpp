// Where the autopilot aims to pour, and to fetch from a storage. A tank pours, and a storage hands
// out, only as the player walks into its zone, so a player standing inside unserved steps out and
// walks in again. The step out must end wherever the player stops within the step-out point's
// arrive radius: a player held at the step-out point for good never pours, never fetches and never
// serves the buyers who wait at the till (balance runs sat so for minutes, at a tank and at the net
// storage).

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "app/autopilot_plan.h"
#include "app/autopilot_storage.h"

namespace {

using tp::AutopilotPlanner;
using tp::Vec3;

const Vec3 kTank(4, 0, -13);
const Vec3 kZone(4, 1, -10.4);  // 2.6 m in front of the tank
constexpr float kZoneArrive = 0.3f;

struct AimCase {
  const char* name;
  Vec3 player;
  bool steppingOut;  // the goal followed is this zone's step-out
  bool stepOut;      // expected: aims at the step-out point
};
void PrintTo(const AimCase& c, std::ostream* os) {
  *os << c.name;
}

class AutopilotPourAim : public ::testing::TestWithParam<AimCase> {};

TEST_P(AutopilotPourAim, StepsOutOnlyWhileInsideOrOnTheWayOut) {
  const AimCase& c = GetParam();
  const AutopilotPlanner::PourAim aim =
      AutopilotPlanner::pourAim(kZone, kZoneArrive, kTank, c.player, c.steppingOut);
  EXPECT_EQ(aim.stepOut, c.stepOut);
  if (aim.stepOut) {
    // away from the tank, on the ground the zone stands on
    EXPECT_NEAR(aim.position.x, kZone.x, 1e-4f);
    EXPECT_NEAR(aim.position.z, kZone.z + AutopilotPlanner::kPourStepOut, 1e-4f);
    EXPECT_FLOAT_EQ(aim.arrive, AutopilotPlanner::kPourStepOutArrive);
  } else {
    EXPECT_EQ(aim.position, kZone);
    EXPECT_FLOAT_EQ(aim.arrive, kZoneArrive);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, AutopilotPourAim,
    ::testing::Values(AimCase{"insideTheZone", Vec3(4.2f, 0, -10.2f), false, true},
                      AimCase{"walkingInFromAfar", Vec3(4, 0, -4), false, false},
                      AimCase{"halfwayOut", Vec3(4, 0, -9.2f), true, true},
                      // stopped at the near edge of the step-out point's arrive radius
                      AimCase{"stoppedShortOfTheStepOutPoint", Vec3(4, 0, -10.4f + 2.25f), true, false},
                      AimCase{"atTheStepOutPoint", Vec3(4, 0, -10.4f + 2.6f), true, false}),
    [](const ::testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

TEST(AutopilotPourAim, AnywhereWithinTheStepOutArriveRadiusWalksBackIn) {
  const AutopilotPlanner::PourAim out = AutopilotPlanner::pourAim(kZone, kZoneArrive, kTank, kZone, true);
  ASSERT_TRUE(out.stepOut);
  for (int a = 0; a < 24; ++a)
    for (float r : {0.0f, 0.1f, 0.2f, 0.3f, 0.39f}) {
      const float angle = static_cast<float>(a) * 6.2831853f / 24;
      const Vec3 stop = out.position + r * Vec3(std::cos(angle), 0, std::sin(angle));
      EXPECT_FALSE(AutopilotPlanner::pourAim(kZone, kZoneArrive, kTank, stop, true).stepOut)
          << "stopped " << r << " m from the step-out point at " << a * 15 << " degrees";
    }
}

}  // namespace

namespace {

// The same for a storage: it hands out only to a player walking into its zone, so a player standing
// in it unserved steps off kStepOffMetres and walks in again, wherever it stopped near that point.
TEST(AutopilotStorageStepOff, EndsAnywhereWithinTheStepOffPointsArriveRadius) {
  namespace st = tp::autopilot_storage;
  EXPECT_TRUE(st::stillSteppingOff(0.5f));  // still in the zone
  EXPECT_TRUE(st::stillSteppingOff(1.8f));  // on the way out
  for (float r = -st::kFetchArrive; r <= st::kFetchArrive; r += 0.05f)
    EXPECT_FALSE(st::stillSteppingOff(st::kStepOffMetres + r))
        << "stopped " << r << " m from the step-off point";
}

}  // namespace
