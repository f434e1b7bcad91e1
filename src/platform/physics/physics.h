#pragma once
// Physics: the game's way into the current World's PhysicsWorld for queries. Without an installed
// physics system every query finds nothing.

#include <limits>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/asset_refs.h"

namespace tp {

struct Physics {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The nearest solid collider (triggers ignored) on a layer of `mask` along the ray.
  static bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      RaycastHit& hit);
  static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, LayerMask mask = LayerMask::everything()) {
    return raycast(origin, direction, maxDistance, mask, hit);
  }
  /// Every solid collider along the ray, nearest first; returns how many.
  static int raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                        std::vector<RaycastHit>& out);
  /// Colliders (triggers included) touching the ball, in id order; returns how many.
  static int overlapSphere(const Vec3& center, float radius, LayerMask mask, std::vector<Collider*>& out);
  static Vec3 gravity();
};

}  // namespace tp
