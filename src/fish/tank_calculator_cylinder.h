#pragma once
// TankCalculator_Cylinder: a round body of water (a round aquarium, a lagoon), a vertical cylinder
// standing on its bottom disc. Its centre is taken at onCreate; a point on the rim counts as inside.

#include "fish/tank_calculator.h"
#include "platform/scene/type_registry.h"

namespace tp {

class TankCalculator_Cylinder : public TankCalculator {
 public:
  Vec3 Offset{0};        ///< metres: centre of the bottom disc relative to the object's position
  float Height = 2;      ///< metres; fish swim at 0.9 x Height above the bottom disc
  float Radius = 3;      ///< metres
  bool RandomY = false;  ///< spawn at a random height between the bottom and the water

  // computed at onCreate
  Vec3 Center{0};
  float RadiusP2 = 0;  ///< Radius squared

  static void describe(Schema<TankCalculator_Cylinder>& s) {
    describeCommon(s);
    s.field("Offset", &TankCalculator_Cylinder::Offset)
        .field("Height", &TankCalculator_Cylinder::Height)
        .field("Radius", &TankCalculator_Cylinder::Radius)
        .field("RandomY", &TankCalculator_Cylinder::RandomY);
  }

  /// position.y + Offset.y + 0.9 x Height.
  float WaterHeight() const override;
  /// Uniform in radius (so points gather near the axis), never above the water height.
  Vec3 GetSpawnPos() override;
  bool IsInTank(const Vec3& Pos) const override;
  /// Outside: back towards the axis, within +-50 degrees. Inside: any heading.
  FishMoveData CheckDirection(const Vec3& Pos) const override;

  void onCreate() override;

 private:
  float horizontalDistance2(const Vec3& p) const;
};

}  // namespace tp
