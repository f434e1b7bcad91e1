#pragma once
// TankCalculator_Cube: a box-shaped body of water, axis-aligned whatever its object's rotation.
// Its x and z ranges are taken at onCreate from the object's position plus Offset; fish touching a
// wall (exactly on it counts) are outside and are told to head back in.

#include "fish/tank_calculator.h"
#include "platform/scene/type_registry.h"

namespace tp {

class TankCalculator_Cube : public TankCalculator {
 public:
  Vec3 Offset{0};        ///< metres: box centre relative to the object's position
  Vec3 Size{10, 2, 10};  ///< metres: full extent of the box
  bool RandomY = false;  ///< spawn at a random height in the box rather than at the water height

  // computed at onCreate
  Vec3 Center{0};
  Vec2 XRange{0};  ///< (min, max) world x
  Vec2 ZRange{0};  ///< (min, max) world z

  static void describe(Schema<TankCalculator_Cube>& s) {
    describeCommon(s);
    s.field("Offset", &TankCalculator_Cube::Offset)
        .field("Size", &TankCalculator_Cube::Size)
        .field("RandomY", &TankCalculator_Cube::RandomY);
  }

  /// Water height: the box's bottom face, position.y + Offset.y - Size.y / 2.
  float WaterHeight() const override;
  Vec3 GetSpawnPos() override;
  /// Strictly inside both the x and the z range.
  bool IsInTank(const Vec3& Pos) const override;
  /// Inside: any heading. At one wall: the inward normal, within +-60 degrees. In a corner: the
  /// inward diagonal, within +-15 degrees.
  FishMoveData CheckDirection(const Vec3& Pos) const override;

  void onCreate() override;
};

}  // namespace tp
