#pragma once
// A half-line in world space: what a camera casts through a screen point for picking.

#include "platform/scene/math.h"

namespace tp {

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  ///< unit length
  Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace tp
