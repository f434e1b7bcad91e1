#pragma once
// CapsuleCollider: a cylinder with round caps along one local axis, the usual shape of a walking
// character. `height` counts the caps, so a height below 2 x radius is a sphere.

#include "platform/physics/collider.h"

namespace tp {

class CapsuleCollider : public Collider {
 public:
  /// Metres in local units; default 0.5, > 0.
  float radius() const { return radius_; }
  void setRadius(float radius) { set(radius_, radius); }
  /// Metres, caps included; default 2, > 0.
  float height() const { return height_; }
  void setHeight(float height) { set(height_, height); }
  /// The long axis: 0 = X, 1 = Y (default), 2 = Z.
  int direction() const { return direction_; }
  void setDirection(int direction) { set(direction_, direction); }

  ColliderShape shape() const override;
  static void describe(Schema<CapsuleCollider>& s);

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace tp
