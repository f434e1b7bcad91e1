#pragma once
// SphereCollider: a ball around the object's centre (plus `center`); a non-uniform scale uses its
// largest axis.

#include "platform/physics/collider.h"

namespace tp {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  ///< metres in local units; default 0.5, > 0

  ColliderShape shape() const override;
  static void describe(Schema<SphereCollider>& s);
};

}  // namespace tp
