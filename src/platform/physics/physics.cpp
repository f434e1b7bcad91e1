/*
 * Forwards static queries to the PhysicsWorld of the current World, looked up afresh on each call.
 * With no current World or no physics system, queries report nothing found and gravity falls back
 * to a fixed default.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace tp {
namespace {

PhysicsWorld* current() {
  World* w = World::current();
  return w ? PhysicsWorld::of(*w) : nullptr;
}

}  // namespace

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                      RaycastHit& hit) {
  PhysicsWorld* pw = current();
  return pw && pw->raycast(origin, direction, maxDistance, mask, hit);
}

int Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                        std::vector<RaycastHit>& out) {
  // Cleared before the lookup, so results of an earlier query don't survive when there is no
  // physics world.
  out.clear();
  PhysicsWorld* pw = current();
  return pw ? pw->raycastAll(origin, direction, maxDistance, mask, out) : 0;
}

int Physics::overlapSphere(const Vec3& center, float radius, LayerMask mask, std::vector<Collider*>& out) {
  out.clear();
  PhysicsWorld* pw = current();
  return pw ? pw->overlapSphere(center, radius, mask, out) : 0;
}

Vec3 Physics::gravity() {
  PhysicsWorld* pw = current();
  return pw ? pw->gravity() : Vec3(0, -9.81f, 0);
}

}  // namespace tp
