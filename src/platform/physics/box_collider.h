#pragma once
// BoxCollider: an oriented box around the object's centre (plus `center`), scaled with the object.

#include "platform/physics/collider.h"

namespace tp {

class BoxCollider : public Collider {
 public:
  Vec3 size{1};  ///< metres, full edge lengths in local units; default 1x1x1, each > 0

  ColliderShape shape() const override;
  static void describe(Schema<BoxCollider>& s);
};

}  // namespace tp
