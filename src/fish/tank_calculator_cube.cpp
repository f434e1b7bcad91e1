/*
 * Keeps fish in a box by comparing world positions with x and z ranges that onCreate computes
 * once, so it must run before spawning or direction checks. The water height is read from the
 * object's position on each call instead.
 */
#include "fish/tank_calculator_cube.h"

#include "platform/scene/scene_object.h"
#include "platform/time/random.h"

namespace tp {

void TankCalculator_Cube::onCreate() {
  Center = object().position() + Offset;
  // An object at x = 4 with no offset and Size.x = 10 gives the range (-1, 9).
  XRange = Vec2(Center.x - Size.x / 2, Center.x + Size.x / 2);
  ZRange = Vec2(Center.z - Size.z / 2, Center.z + Size.z / 2);
}

float TankCalculator_Cube::WaterHeight() const {
  return object().position().y + Offset.y - Size.y / 2;
}

Vec3 TankCalculator_Cube::GetSpawnPos() {
  const Vec3 origin = object().position();
  Vec3 p;
  p.x = Random::range(XRange.x, XRange.y);
  p.z = Random::range(ZRange.x, ZRange.y);
  if (RandomY && !DynamicHeight)
    p.y = origin.y + Offset.y + Random::range(-Size.y / 2, Size.y / 2);
  else
    p.y = WaterHeight();
  return p - origin;
}

bool TankCalculator_Cube::IsInTank(const Vec3& Pos) const {
  // The strict comparisons match the inclusive ones in CheckDirection, so a point exactly on a
  // wall is outside for both.
  return XRange.x < Pos.x && Pos.x < XRange.y && ZRange.x < Pos.z && Pos.z < ZRange.y;
}

FishMoveData TankCalculator_Cube::CheckDirection(const Vec3& Pos) const {
  Vec3 dir(0);
  int walls = 0;
  if (Pos.x >= XRange.y) {
    dir += Vec3(-1, 0, 0);
    ++walls;
  } else if (Pos.x <= XRange.x) {
    dir += Vec3(1, 0, 0);
    ++walls;
  }
  if (Pos.z >= ZRange.y) {
    dir += Vec3(0, 0, -1);
    ++walls;
  } else if (Pos.z <= ZRange.x) {
    dir += Vec3(0, 0, 1);
    ++walls;
  }
  if (walls == 0) dir = Vec3(0, 0, 1);
  // A corner's two normals add up to the diagonal; the fish turns it towards a unit heading.
  const float offset = walls == 0 ? 0.0f : walls == 1 ? 120.0f : 165.0f;
  return FishMoveData(glm::normalize(dir), offset, walls == 0);
}

}  // namespace tp
