// Tank volumes: walls, corners and the rim, spawn points and the water height over obstacles.
#include "fish_scene.h"

#include "platform/physics/box_collider.h"

namespace tp::test {
namespace {

using TankVolume = FishScene;

// A 10 x 2 x 6 box centred at (100, 0, 50) + Offset (0, 1, 0): x in [95, 105], z in [47, 53].
struct CubeCase {
  // Case label handed to SCOPED_TRACE, so a failure in the shared loop says which point broke.
  const char* what;
  Vec3 point;
  bool inside;
  // Expected heading. Its y stays 0 in each row, because the tank steers in the horizontal plane
  // only.
  Vec3 direction;
  // Expected AngleOffset: 0 inside, 120 past one wall, 165 past two walls at once.
  float offset;
};

// The walls belong to the outside: x = 105 is already out, while 104.99 is in. Height plays no
// part, since the centre row at y = 7 is far above the box and still inside.
TEST_F(TankVolume, CubeWallsAndCornersPointBackInside) {
  auto* tank = make<TankCalculator_Cube>("Tank", Vec3(100, 0, 50), [](TankCalculator_Cube& t) {
    t.Offset = Vec3(0, 1, 0);
    t.Size = Vec3(10, 2, 6);
  });
  // 1 / sqrt(2), the size of each component of a unit vector along a diagonal. Past two walls the
  // inward directions add up and are normalised, so (106, 0, 54) heads along (-d, 0, -d).
  const float d = 0.70710678f;
  const CubeCase cases[] = {
      {"centre", {100, 7, 50}, true, {0, 0, 1}, 0},
      {"just inside the +x wall", {104.99f, 0, 50}, true, {0, 0, 1}, 0},
      {"exactly on the +x wall", {105, 0, 50}, false, {-1, 0, 0}, 120},
      {"exactly on the -z wall", {100, 0, 47}, false, {0, 0, 1}, 120},
      {"beyond the -x wall", {90, 0, 50}, false, {1, 0, 0}, 120},
      {"beyond the +z wall", {100, 0, 60}, false, {0, 0, -1}, 120},
      {"outside +x and +z", {106, 0, 54}, false, {-d, 0, -d}, 165},
      {"outside -x and -z", {94, 0, 46}, false, {d, 0, d}, 165},
      {"exactly on the corner", {105, 0, 47}, false, {-d, 0, d}, 165},
  };
  for (const CubeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // IsInTank and CheckDirection are separate calls and must agree on each point, the wall and
    // the corner included.
    EXPECT_EQ(tank->IsInTank(c.point), c.inside);
    const FishMoveData m = tank->CheckDirection(c.point);
    EXPECT_EQ(m.IsInside, c.inside);
    EXPECT_NEAR(m.Direction.x, c.direction.x, 1e-5f);
    EXPECT_NEAR(m.Direction.y, 0, 1e-6f);
    EXPECT_NEAR(m.Direction.z, c.direction.z, 1e-5f);
    EXPECT_FLOAT_EQ(m.AngleOffset, c.offset);
  }
}

TEST_F(TankVolume, CubeSpawnsInsideItsRangesRelativeToItsObject) {
  auto* tank = make<TankCalculator_Cube>("Tank", Vec3(100, 3, 50), [](TankCalculator_Cube& t) {
    t.Offset = Vec3(2, 1, 0);
    t.Size = Vec3(10, 2, 6);
  });
  // The cube's water lies at its bottom face, unlike the cylinder's, which lies near its top.
  EXPECT_FLOAT_EQ(tank->WaterHeight(), 3);  // the bottom face: 3 + 1 - 2 / 2
  for (bool randomY : {false, true}) {
    tank->RandomY = randomY;
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 300; ++i) {
      // GetSpawnPos answers relative to the object, so its position is added back before
      // comparing. The world centre is (102, 4, 50), which gives x from 97 to 107 and z from 47 to
      // 53.
      const Vec3 p = tank->GetSpawnPos() + Vec3(100, 3, 50);
      ASSERT_GE(p.x, 97);
      ASSERT_LE(p.x, 107);
      ASSERT_GE(p.z, 47);
      ASSERT_LE(p.z, 53);
      lowest = std::min(lowest, p.y);
      highest = std::max(highest, p.y);
    }
    if (randomY) {
      EXPECT_GE(lowest, 3);
      EXPECT_LE(highest, 5);
      // The box is 2 high, so 300 draws must spread over more than 1.5 of it. A fixed or narrow
      // height would pass the two bounds above but fail here.
      EXPECT_GT(highest - lowest, 1.5f);
    } else {
      EXPECT_FLOAT_EQ(lowest, 3);
      EXPECT_FLOAT_EQ(highest, 3);
    }
  }
  tank->DynamicHeight = true;  // fish following the water height spawn on it
  // RandomY is still true from the last pass of the loop, so this also shows that DynamicHeight
  // takes precedence over it.
  EXPECT_FLOAT_EQ(tank->GetSpawnPos().y + 3, 3);
}

TEST_F(TankVolume, CylinderRimCountsAsInsideAndOutsideHeadsToTheAxis) {
  auto* tank = make<TankCalculator_Cylinder>("Round", Vec3(-20, 1, 10), [](TankCalculator_Cylinder& t) {
    t.Offset = Vec3(0, 0.5f, 0);
    t.Radius = 4;
    t.Height = 3;
  });
  struct Case {
    const char* what;
    Vec3 point;
    bool inside;
  } cases[] = {{"axis, far above", {-20, 40, 10}, true},
               {"on the rim", {-16, 1, 10}, true},
               {"on the rim, -z", {-20, 1, 6}, true},
               {"just outside", {-15.99f, 1, 10}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tank->IsInTank(c.point), c.inside);
    EXPECT_EQ(tank->CheckDirection(c.point).IsInside, c.inside);
  }
  // The point lies (6, 8) from the axis, a distance of 10, so the unit vector back to it is (-0.6,
  // -0.8).
  const FishMoveData out = tank->CheckDirection(Vec3(-20 + 6, 0, 10 + 8));
  EXPECT_FALSE(out.IsInside);
  EXPECT_FLOAT_EQ(out.AngleOffset, 130);
  EXPECT_NEAR(out.Direction.x, -0.6f, 1e-5f);
  EXPECT_NEAR(out.Direction.z, -0.8f, 1e-5f);
  // Object height plus offset plus nine tenths of the cylinder's height: 0.9 * 3 = 2.7.
  EXPECT_FLOAT_EQ(tank->WaterHeight(), 1 + 0.5f + 2.7f);
}

TEST_F(TankVolume, CylinderNeverSpawnsAboveItsWaterOrOutsideItsRim) {
  auto* tank = make<TankCalculator_Cylinder>("Round", Vec3(5, 2, 5), [](TankCalculator_Cylinder& t) {
    t.Offset = Vec3(1, 0.5f, 0);
    t.Radius = 2;
    t.Height = 4;
  });
  for (bool randomY : {false, true}) {
    tank->RandomY = randomY;
    float lowest = 1e9f;
    for (int i = 0; i < 400; ++i) {
      const Vec3 p = tank->GetSpawnPos() + Vec3(5, 2, 5);
      ASSERT_TRUE(tank->IsInTank(p));
      // 2.5 is the base of the cylinder, 2 + 0.5. IsInTank ignores height, so the vertical range
      // needs its own two checks, with a small margin for rounding.
      ASSERT_LE(p.y - 2.5f, 0.9f * 4 + 1e-4f);
      ASSERT_GE(p.y - 2.5f, -1e-4f);
      lowest = std::min(lowest, p.y - 2.5f);
    }
    // With RandomY off the lowest spawn is 0.9 * 4 = 3.6, which is also the upper bound asserted
    // above, so all the draws sit on the water.
    if (randomY)
      EXPECT_LT(lowest, 1.0f);
    else
      EXPECT_FLOAT_EQ(lowest, 3.6f);
  }
}

TEST_F(TankVolume, WaterHeightRisesOnlyOverObstacleTopsWithinReach) {
  auto* tank = cube(Vec3(0, 1, 0), Vec3(20, 2, 20));  // water height 0
  // A value no answer here can give, so a call that leaves h unwritten shows up.
  float h = 99;
  EXPECT_TRUE(tank->IsOnWaterHeight(Vec3(3, 0, 3), h));
  EXPECT_FLOAT_EQ(h, 0);

  auto rock = [&](const Vec3& pos, float height) {
    // The box is centred on pos, so its top is pos.y plus half its height: 0 + 2.4 / 2 = 1.2.
    return make<BoxCollider>("Rock", pos, [&](BoxCollider& b) { b.setSize(Vec3(2, height, 2)); });
  };
  BoxCollider* low = rock(Vec3(3, 0, 3), 1);        // top at 0.5
  BoxCollider* high = rock(Vec3(3, 0, 3), 2.4f);    // top at 1.2, same spot
  BoxCollider* sunk = rock(Vec3(-5, -3, -5), 1);    // top at -2.5: below the water, no lift
  BoxCollider* elsewhere = rock(Vec3(8, 0, 8), 3);  // not under the fish
  tank->TankCols = {low, high, sunk, elsewhere};
  tw.step();  // the physics world picks up the new colliders

  // False means an obstacle lifted the height. The point is off centre but over both rocks, which
  // span 2 to 4 in x and z, and the higher top wins.
  EXPECT_FALSE(tank->IsOnWaterHeight(Vec3(3.2f, 0, 2.8f), h));
  EXPECT_NEAR(h, 1.2f, 1e-3f);
  EXPECT_TRUE(tank->IsOnWaterHeight(Vec3(-5, 0, -5), h));
  EXPECT_FLOAT_EQ(h, 0);
  // TankCols is left as it was, so the calculator itself has to cope with an entry whose object is
  // gone. The lower rock then decides the height.
  world().destroy(&high->object());
  tw.step();
  EXPECT_FALSE(tank->IsOnWaterHeight(Vec3(3, 0, 3), h));  // a destroyed obstacle drops out
  EXPECT_NEAR(h, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace tp::test
