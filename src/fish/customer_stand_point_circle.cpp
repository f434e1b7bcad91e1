/*
 * Computes the points that the base class shuffles into its queue, turning the object's right axis
 * by equal steps and facing each point back along its own direction.
 */
#include "fish/customer_stand_point_circle.h"

#include "fish/aquarium.h"

#include "platform/scene/scene_object.h"

namespace tp {

void CustomerStandPoint_Circle::describe(Schema<CustomerStandPoint_Circle>& s) {
  describeBase(s);
  s.field("Radius", &CustomerStandPoint_Circle::Radius);
  s.field("StandCount", &CustomerStandPoint_Circle::StandCount).between(0, 1000);
}

std::vector<StandPoint> CustomerStandPoint_Circle::MakePoints(Aquarium* host) {
  std::vector<StandPoint> out;
  // Leaves before the division below can meet a zero count.
  if (StandCount <= 0) return out;
  out.reserve(StandCount);
  const Vec3 centre = object().position();
  const Vec3 right = object().right();
  // Whole degrees on purpose: the layouts were made with these steps.
  const int step = 360 / StandCount;
  // For 7 points the angles run 0, 51, up to 306 degrees, leaving 54 before the first.
  for (int i = 0; i < StandCount; ++i) {
    const Vec3 dir = quatFromEuler(Vec3(0, static_cast<float>(step * i), 0)) * right;
    out.emplace_back(centre + dir * Radius, -dir, host);
  }
  return out;
}

}  // namespace tp
