#include "app/autopilot_steer.h"

#include <cmath>

namespace tp {

namespace {
Vec2 flat(const Vec3& v) {
  return {v.x, v.z};
}
}  // namespace

Vec2 dragForGroundDirection(const Quat& view, const Vec3& ground) {
  const Vec2 want(ground.x, ground.z);
  if (glm::dot(want, want) < 1e-12f) return Vec2(0);
  // A drag (x, y) walks along x * right + y * forward, both flattened onto the ground; solve the
  // 2x2 system for the drag that gives `want`.
  const Vec2 right = flat(view * Vec3(1, 0, 0));
  const Vec2 forward = flat(view * Vec3(0, 0, 1));
  const float det = right.x * forward.y - forward.x * right.y;
  if (std::fabs(det) < 1e-6f) return Vec2(0);
  const Vec2 drag((want.x * forward.y - forward.x * want.y) / det,
                  (right.x * want.y - want.x * right.y) / det);
  const float len = glm::length(drag);
  return len > 1e-9f ? drag / len : Vec2(0);
}

Vec3 groundDirectionForDrag(const Quat& view, const Vec2& drag) {
  Vec3 d = view * Vec3(drag.x, 0, drag.y);
  d.y = 0;
  const float len = glm::length(d);
  return len > 1e-4f ? d / len : Vec3(0);
}

}  // namespace tp
