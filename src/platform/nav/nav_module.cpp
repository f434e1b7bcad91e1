/*
 * Makes the nav components and the "nav" scene setting known to the loader, and gives a World its
 * NavSystem.
 */
#include "platform/nav/nav_module.h"

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace tp {

void addColliderGeometry(NavSystem& nav);  // nav_collider_source.cpp

void registerNavTypes(TypeRegistry& r) {
  r.add<NavAgent>("NavAgent");
  r.add<NavSurface>("NavSurface");
  r.add<NavObstacle>("NavObstacle");
  // The parsed copy is dropped here; NavSystem takes the scene's overrides itself in
  // afterSceneLoad and applies them in rebuild().
  registerSceneSetting("nav", [](const Json& value, LoadContext& ctx) {
    NavBuildSettings s;
    readJson(value, s, ctx);
  });
}

NavSystem& installNav(World& w) {
  return installNav(w, NavSystemConfig{});
}

NavSystem& installNav(World& w, const NavSystemConfig& config) {
  // A repeated call ignores its config, and the collider source is not added twice.
  if (NavSystem* existing = w.system<NavSystem>()) return *existing;
  NavSystem& nav = w.addSystem<NavSystem>(w, config);
  addColliderGeometry(nav);
  return nav;
}

}  // namespace tp
