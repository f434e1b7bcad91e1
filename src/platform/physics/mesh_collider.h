#pragma once
// MeshCollider: static triangles (ground, ramps, tank floors), either authored as vertices plus
// indices or generated from a shape name: "plane" (size.x by size.z, facing up, at y = 0) or
// "box" (size). Static only: on a moving (non-kinematic) rigid body it is left out, with a message.
// The fields are read when the collider is switched on; after editing them on a live collider
// call markChanged(), and the physics world rebuilds the mesh at the next step.

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/type_registry.h"

namespace tp {

class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;  ///< local positions (metres)
  std::vector<int> indices;    ///< three per triangle, counter-clockwise seen from the front
  std::string shapeName;  ///< field "shape": "", "plane" or "box"; when set, vertices/indices are ignored
  Vec3 size{10, 0, 10};   ///< metres, for a generated shape; default a 10 x 10 plane

  ColliderShape shape() const override;
  /// Local triangles, three corners each (after generation and index checks).
  const std::vector<Vec3>& triangles() const;
  void markChanged() {
    ++changes_;
    changed();
  }
  static void describe(Schema<MeshCollider>& s) {
    describeCommon(s);
    s.field("vertices", &MeshCollider::vertices);
    s.field("indices", &MeshCollider::indices);
    s.field("shape", &MeshCollider::shapeName);
    s.field("size", &MeshCollider::size).between(0, kMaxColliderSize);
  }

 private:
  void rebuild() const;

  uint64_t changes_ = 0;
  mutable std::vector<Vec3> tris_;
  mutable uint64_t version_ = 0;
  mutable bool built_ = false;
  mutable uint64_t builtChanges_ = 0;
  mutable size_t builtVertexCount_ = 0, builtIndexCount_ = 0;
  mutable std::string builtShapeName_;
  mutable Vec3 builtSize_{0};
};

}  // namespace tp
