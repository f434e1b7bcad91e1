/*
 * Hands authored ground to the nav mesh build and marks the geometry dirty when a surface switches
 * on or off.
 */
#include "platform/nav/nav_surface.h"

#include "platform/nav/nav_input_geometry.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace tp {

void NavSurface::describe(Schema<NavSurface>& s) { s.field("size", &NavSurface::size).between(0, kMaxNavExtent).field("center", &NavSurface::center); }

void NavSurface::collect(NavInputGeometry& out) const {
  const Mat4& m = object().localToWorld();
  // The default size (10, 0, 10) goes in as a 10 by 10 rectangle.
  if (size.y > 0)
    out.addBox(m, center, size);
  else
    out.addPlane(m, center, Vec2(size.x, size.z));
}

// Ground that appears or goes after the build changes the walkable world.
void NavSurface::onEnable() {
  // Only sets a flag, so surfaces enabled in the same frame share one rebuild in afterTick.
  if (auto* nav = world().system<NavSystem>()) nav->markGeometryDirty();
}
void NavSurface::onDisable() {
  if (auto* nav = world().system<NavSystem>()) nav->markGeometryDirty();
}

}  // namespace tp
