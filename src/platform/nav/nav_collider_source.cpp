// Colliders as nav geometry: a collider marked navWalkable adds its surfaces as ground, one marked
// navObstacle cuts its oriented box out of the mesh; switching one on or off rebuilds the mesh after
// the next ticks. Built only when the physics module is.

#include "platform/nav/nav_input_geometry.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"

namespace tp {

void addColliderGeometry(NavSystem& nav) {
  // flagged colliders switched on or off after a build reach the mesh like NavSurfaces do
  nav.watchGeometry([] { return Collider::navGeometryVersion(); });
  nav.addCollector([scratch = std::vector<Vec3>()](World& world, NavInputGeometry& out) mutable {
    for (Collider* c : world.findComponents<Collider>()) {
      if (!c->isActiveAndEnabled() || c->isTrigger()) continue;
      if (c->navWalkable) {
        scratch.clear();
        c->worldTriangles(scratch);
        for (size_t i = 0; i + 2 < scratch.size(); i += 3)
          out.addTriangle(scratch[i], scratch[i + 1], scratch[i + 2]);
      }
      if (c->navObstacle) {
        Mat4 toWorld;
        Vec3 half;
        c->localBox(toWorld, half);
        out.addObstacleBox(toWorld, Vec3(0), half * 2.0f);
      }
    }
  });
}

}  // namespace tp
