// Box, sphere and capsule colliders: their authored fields and their shapes, sizes made valid.
#include <spdlog/spdlog.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"

namespace tp {

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = Vec3(positive(size.x, "size.x"), positive(size.y, "size.y"), positive(size.z, "size.z"));
  return s;
}

void BoxCollider::describe(Schema<BoxCollider>& s) {
  describeCommon(s);
  s.field("size", &BoxCollider::size).between(0, kMaxColliderSize);
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = positive(radius, "radius");
  return s;
}

void SphereCollider::describe(Schema<SphereCollider>& s) {
  describeCommon(s);
  s.field("radius", &SphereCollider::radius).between(0, kMaxColliderSize);
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = positive(radius, "radius");
  s.height = positive(height, "height");
  if (direction < 0 || direction > 2) {
    static bool told = false;  // one line for the whole run is enough to find the file
    if (!told) {
      told = true;
      spdlog::warn("CapsuleCollider on object '{}': direction = {} must be 0 (X), 1 (Y) or 2 (Z); using 1",
                   object().name(), direction);
    }
  }
  s.axis = direction >= 0 && direction <= 2 ? direction : 1;
  return s;
}

void CapsuleCollider::describe(Schema<CapsuleCollider>& s) {
  describeCommon(s);
  s.field("radius", &CapsuleCollider::radius).between(0, kMaxColliderSize);
  s.field("height", &CapsuleCollider::height).between(0, kMaxColliderSize);
  s.field("direction", &CapsuleCollider::direction);
}

}  // namespace tp
