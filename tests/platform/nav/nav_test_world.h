/*
 * Each builder creates one object in the world, positions it, adds one component and returns that
 * component for the test to adjust. Tests then give agents destinations and let runUntil step the
 * world by kFrame, polling arrived.
 */
#pragma once
// A headless world with navigation, and small builders for floors, walls and agents.

#include <functional>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_module.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/nav/nav_surface.h"
#include "platform/nav/nav_system.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace tp::test {

inline constexpr float kFrame = 1.0f / 60.0f;

struct NavWorld {
  NavWorld() { registerNavTypes(TypeRegistry::global()); }

  World world{WorldConfig{.assetsDir = TP_ASSETS_DIR}};
  // Must stay declared after world, which it is initialised from; the constructor body registers
  // the types once both exist.
  NavSystem& nav = installNav(world);

  NavSurface* floor(const Vec3& center, const Vec2& size) {
    SceneObject* o = world.createObject("Floor");
    o->setPosition(center);
    auto* s = o->addComponent<NavSurface>();
    // The 2D size's y becomes the z extent: Vec2(40, 20) spans 40 along x, 20 along z.
    s->size = Vec3(size.x, 0, size.y);
    return s;
  }
  NavObstacle* wall(const Vec3& center, const Vec3& size, float yawDegrees = 0) {
    SceneObject* o = world.createObject("Wall");
    o->setPosition(center);
    o->setEulerAngles(Vec3(0, yawDegrees, 0));
    auto* w = o->addComponent<NavObstacle>();
    w->size = size;
    return w;
  }
  NavAgent* agent(const Vec3& at, const char* name = "Agent") {
    SceneObject* o = world.createObject(name);
    o->setPosition(at);
    return o->addComponent<NavAgent>();
  }
  /// Steps until `done` holds or `maxFrames` ran; the frames it took, or -1.
  int runUntil(const std::function<bool()>& done, int maxFrames,
               const std::function<void()>& eachFrame = {}) {
    for (int f = 1; f <= maxFrames; ++f) {
      world.frame(kFrame);
      // Runs before the check, so the frame that satisfies done is observed too.
      if (eachFrame) eachFrame();
      if (done()) return f;
    }
    return -1;
  }
  // An agent with no path, or one still pending, has not arrived, whatever its distance.
  static bool arrived(const NavAgent& a) {
    return !a.pathPending() && a.hasPath() &&
           a.remainingDistance() <= std::max(a.stoppingDistance, NavAgent::kArriveDistance) + 1e-3f;
  }
};

}  // namespace tp::test
