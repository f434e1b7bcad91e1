#pragma once
// NavSurface: authored walkable ground for the nav mesh, a box (its top is the floor) or, with a
// zero height, a flat rectangle, placed by its object's transform. The nav mesh is built from it
// when the scene loads; it has no effect on physics.

#include "platform/nav/nav_geometry_source.h"
#include "platform/nav/nav_mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

template <class T>
class Schema;

class NavSurface : public Component, public NavGeometrySource {
 public:
  Vec3 size{10.0f, 0.0f,
            10.0f};   ///< metres in the object's space, each 0 to kMaxNavExtent; y = 0 makes a flat rectangle
  Vec3 center{0.0f};  ///< metres, offset in the object's space; a box's top is at center.y + size.y / 2

  static void describe(Schema<NavSurface>& s) {
    s.field("size", &NavSurface::size).between(0, kMaxNavExtent).field("center", &NavSurface::center);
  }
  void collect(NavInputGeometry& out) const override;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace tp
