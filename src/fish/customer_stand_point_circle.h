#pragma once
// CustomerStandPoint_Circle: StandCount points on a circle of Radius around this object, all
// facing the centre. The first lies along the object's right axis; each next one is turned about
// the world vertical by a whole number of degrees (360 div StandCount), so 7 points stand 51°
// apart and leave a small gap, as the tank art expects.

#include "fish/aquarium.h"
#include "fish/customer_stand_point.h"
#include "platform/scene/type_registry.h"

namespace tp {

class CustomerStandPoint_Circle : public CustomerStandPoint {
 public:
  float Radius = 2;    ///< metres from this object; >= 0
  int StandCount = 4;  ///< points on the circle; >= 1 (0 gives the fallback point)

  static void describe(Schema<CustomerStandPoint_Circle>& s) {
    describeBase(s);
    s.field("Radius", &CustomerStandPoint_Circle::Radius);
    s.field("StandCount", &CustomerStandPoint_Circle::StandCount).between(0, 1000);
  }

 protected:
  std::vector<StandPoint> MakePoints(Aquarium* host) override;
};

}  // namespace tp
