#pragma once
// NavObstacle: an authored box that cuts a hole in the nav mesh (a tank, a counter, a wall),
// placed by its object's transform. Agents path around it with their radius kept clear. It is read
// when the mesh is built; an obstacle that moves afterwards needs NavSystem::rebuild().

#include "platform/nav/nav_geometry_source.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

template <class T>
class Schema;

class NavObstacle : public Component, public NavGeometrySource {
 public:
  Vec3 size{1.0f};    ///< metres in the object's space
  Vec3 center{0.0f};  ///< metres, offset in the object's space

  static void describe(Schema<NavObstacle>& s) {
    s.field("size", &NavObstacle::size).field("center", &NavObstacle::center);
  }
  void collect(NavInputGeometry& out) const override;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace tp
