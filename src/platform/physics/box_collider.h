#pragma once
// BoxCollider: an oriented box around the object's centre (plus `center`), scaled with the object.

#include "platform/physics/collider.h"

namespace tp {

class BoxCollider : public Collider {
 public:
  /// Metres, full edge lengths in local units; default 1x1x1, each > 0.
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& size) { set(size_, size); }

  ColliderShape shape() const override;
  static void describe(Schema<BoxCollider>& s);

 private:
  Vec3 size_{1};
};

}  // namespace tp
