#include "platform/nav/nav_obstacle.h"

#include "platform/nav/nav_input_geometry.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace tp {

void NavObstacle::collect(NavInputGeometry& out) const {
  out.addObstacleBox(object().localToWorld(), center, size);
}

// An obstacle that appears or goes after the build changes the walkable world.
void NavObstacle::onEnable() {
  if (auto* nav = world().system<NavSystem>()) nav->markGeometryDirty();
}
void NavObstacle::onDisable() {
  if (auto* nav = world().system<NavSystem>()) nav->markGeometryDirty();
}

}  // namespace tp
