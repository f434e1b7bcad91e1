#include "fish/tank_calculator.h"

#include "platform/physics/collider.h"

namespace tp {

namespace {
// Obstacle tops are searched from this far above the water, so nothing lifts a fish higher.
constexpr float kProbeHeight = 3.0f;
constexpr float kProbeLength = 3.5f;
}  // namespace

bool TankCalculator::IsOnWaterHeight(const Vec3& position, float& Height) const {
  const float water = WaterHeight();
  Height = water;
  bool onWater = true;
  const Vec3 origin(position.x, water + kProbeHeight, position.z);
  for (const Ref<Collider>& col : TankCols) {
    const Collider* c = col.get();
    if (!c) continue;
    RaycastHit hit;
    if (c->raycast(origin, Vec3(0, -1, 0), kProbeLength, hit) && hit.point.y > Height) {
      Height = hit.point.y;
      onWater = false;
    }
  }
  return onWater;
}

}  // namespace tp
