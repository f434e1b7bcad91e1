// Box, sphere and capsule colliders: their authored fields and their shapes, sizes made valid.
#include <spdlog/spdlog.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"

namespace tp {

// Each side goes through positive() on its own, with its field name passed along. The method is
// const, so size_ keeps the authored value and only the returned shape carries the corrected one.
ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = Vec3(positive(size_.x, "size.x"), positive(size_.y, "size.y"), positive(size_.z, "size.z"));
  return s;
}

void BoxCollider::describe(Schema<BoxCollider>& s) {
  describeCommon(s);
  s.field("size", &BoxCollider::size_).between(0, kMaxColliderSize);
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = positive(radius_, "radius");
  return s;
}

void SphereCollider::describe(Schema<SphereCollider>& s) {
  describeCommon(s);
  s.field("radius", &SphereCollider::radius_).between(0, kMaxColliderSize);
}

// Radius and height are corrected separately from the axis, so one bad field does not discard the
// other two.
ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = positive(radius_, "radius");
  s.height = positive(height_, "height");
  if (direction_ < 0 || direction_ > 2) {
    // The flag is shared by all capsules, so a second object with a bad direction gets axis 1 with
    // no message of its own.
    static bool told = false;  // one line for the whole run is enough to find the file
    if (!told) {
      told = true;
      spdlog::warn("CapsuleCollider on object '{}': direction = {} must be 0 (X), 1 (Y) or 2 (Z); using 1",
                   object().name(), direction_);
    }
  }
  // The range is tested again because the warning leaves direction_ as it was: 2 stays 2, while 3
  // or -1 becomes 1.
  s.axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
  return s;
}

void CapsuleCollider::describe(Schema<CapsuleCollider>& s) {
  describeCommon(s);
  s.field("radius", &CapsuleCollider::radius_).between(0, kMaxColliderSize);
  s.field("height", &CapsuleCollider::height_).between(0, kMaxColliderSize);
  // No range is attached here, unlike radius and height, so shape() has to cope with any integer.
  s.field("direction", &CapsuleCollider::direction_);
}

}  // namespace tp
