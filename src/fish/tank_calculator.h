#pragma once
// TankCalculator: a body of water fish swim in — a fishing ground at sea, the inside of an aquarium
// or a storage tank. It is a pure calculation over its authored shape; it neither holds nor counts
// fish (the tank's owner decides how many live in it). Shapes: TankCalculator_Cube and
// TankCalculator_Cylinder. Their centres and ranges are fixed at onCreate: a volume does not move.

#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

/// Which way a fish at a point should head: a base direction, how far (in degrees) the random
/// heading may stray from it (straying up to 180 - AngleOffset either side), and whether the point
/// is inside the volume.
struct FishMoveData {
  Vec3 Direction{0, 0, 1};  ///< unit, horizontal
  float AngleOffset = 0;    ///< degrees, 0-180
  bool IsInside = true;

  FishMoveData() = default;
  FishMoveData(const Vec3& direction, float angleOffset, bool isInside)
      : Direction(direction), AngleOffset(angleOffset), IsInside(isInside) {}
};

class TankCalculator : public Component {
 public:
  float EdgeToughness = 6;        ///< 1/s: turning rate of a fish that has just left the volume
  float TankSpeedMultiplier = 1;  ///< factor on the speed of every fish swimming here; default 1
  /// Glass walls close to the volume (an aquarium): a fish already outside that passes a second
  /// wall turns back at once instead of at its next heading change. Open water leaves it off.
  bool Walled = false;
  bool IsJumpAllowed = false;  ///< fish here may jump out of the water
  bool DynamicHeight = false;  ///< fish follow the water height and climb over TankCols
  /// Obstacles (rocks, decorations) whose tops lift a fish above the water (only with DynamicHeight).
  std::vector<Ref<Collider>> TankCols;

  /// A random point of the volume, as an offset from the volume's own position.
  virtual Vec3 GetSpawnPos() = 0;
  /// World height (metres) fish swim at.
  virtual float WaterHeight() const = 0;
  virtual FishMoveData CheckDirection(const Vec3& Pos) const = 0;
  /// Whether a world point is inside; height is ignored.
  virtual bool IsInTank(const Vec3& Pos) const = 0;

  /// The height a fish at `position` swims at: true with the water height, or false with the top of
  /// the highest TankCols obstacle under it (at most 3 m above the water).
  bool IsOnWaterHeight(const Vec3& position, float& Height) const;

  template <class T>
  static void describeCommon(Schema<T>& s) {
    s.field("EdgeToughness", static_cast<float T::*>(&TankCalculator::EdgeToughness));
    s.field("TankSpeedMultiplier", static_cast<float T::*>(&TankCalculator::TankSpeedMultiplier));
    s.field("Walled", static_cast<bool T::*>(&TankCalculator::Walled));
    s.field("IsJumpAllowed", static_cast<bool T::*>(&TankCalculator::IsJumpAllowed));
    s.field("DynamicHeight", static_cast<bool T::*>(&TankCalculator::DynamicHeight));
    s.field("TankCols", static_cast<std::vector<Ref<Collider>> T::*>(&TankCalculator::TankCols));
  }
};

}  // namespace tp
