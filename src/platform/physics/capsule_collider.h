#pragma once
// CapsuleCollider: a cylinder with round caps along one local axis, the usual shape of a walking
// character. `height` counts the caps, so a height below 2 x radius is a sphere.

#include "platform/physics/collider.h"

namespace tp {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  ///< metres in local units; default 0.5, > 0
  float height = 2;     ///< metres, caps included; default 2, > 0
  int direction = 1;    ///< the long axis: 0 = X, 1 = Y (default), 2 = Z

  ColliderShape shape() const override;
  static void describe(Schema<CapsuleCollider>& s);
};

}  // namespace tp
