/*
 * Treats the tank as a circle seen from above: positions are tested by squared distance from the
 * centre that onCreate stores, while spawn points and the water height start from the object's
 * current position.
 */
#include "fish/tank_calculator_cylinder.h"

#include "platform/scene/scene_object.h"
#include "platform/time/random.h"

namespace tp {

namespace {
constexpr float kWaterLevel = 0.9f;  // of Height: fish swim just under the top of the tank
}

void TankCalculator_Cylinder::onCreate() {
  Center = object().position() + Offset;
  RadiusP2 = Radius * Radius;
}

float TankCalculator_Cylinder::WaterHeight() const {
  return object().position().y + Offset.y + kWaterLevel * Height;
}

Vec3 TankCalculator_Cylinder::GetSpawnPos() {
  // With Height = 2 the water lies at 1.8, so a random height falls between 0 and 1.8 above the
  // bottom disc.
  const float h = RandomY ? Random::range(0.0f, kWaterLevel * Height) : kWaterLevel * Height;
  const float degrees = static_cast<float>(Random::range(0, 360));
  const Vec3 heading = glm::angleAxis(glm::radians(degrees), kUp) * kForward;
  const float distance = Random::range(0.0f, 1.0f) * Radius;
  const Vec3 origin = object().position();
  const Vec3 p = origin + Offset + Vec3(0, h, 0) + heading * distance;
  return p - origin;
}

float TankCalculator_Cylinder::horizontalDistance2(const Vec3& p) const {
  const float dx = p.x - Center.x, dz = p.z - Center.z;
  return dx * dx + dz * dz;
}

bool TankCalculator_Cylinder::IsInTank(const Vec3& Pos) const {
  return horizontalDistance2(Pos) <= RadiusP2;
}

FishMoveData TankCalculator_Cylinder::CheckDirection(const Vec3& Pos) const {
  if (horizontalDistance2(Pos) > RadiusP2) {
    // Being outside means a distance above zero, so normalize never gets a zero vector here; y is
    // left out to keep the heading horizontal.
    const Vec3 out = glm::normalize(Vec3(Pos.x - Center.x, 0, Pos.z - Center.z));
    return FishMoveData(-out, 130.0f, false);
  }
  return FishMoveData(kForward, 0.0f, true);
}

}  // namespace tp
