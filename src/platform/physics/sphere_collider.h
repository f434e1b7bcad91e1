#pragma once
// SphereCollider: a ball around the object's centre (plus `center`); a non-uniform scale uses its
// largest axis.

#include "platform/physics/collider.h"

namespace tp {

class SphereCollider : public Collider {
 public:
  /// Metres in local units; default 0.5, > 0.
  float radius() const { return radius_; }
  void setRadius(float radius) { set(radius_, radius); }

  ColliderShape shape() const override;
  static void describe(Schema<SphereCollider>& s);

 private:
  float radius_ = 0.5f;
};

}  // namespace tp
