/*
 * Makes the physics component types known to the type registry, hooks checks for scene settings
 * and the physics data file into loading, and adds the PhysicsWorld system to a World.
 */
#include "platform/physics/physics_module.h"

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/trigger_zone.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world.h"

namespace tp {

void registerPhysicsTypes(TypeRegistry& r) {
  registerSceneSetting("gravity", [](const Json& value, LoadContext& ctx) {
    Vec3 g;
    // The vector is dropped after reading; PhysicsSettings::load() takes gravity from the scene's
    // settings itself.
    readJson(value, g, ctx);
  });
  registerSceneSetting("collisionMatrix", [](const Json& value, LoadContext& ctx) {
    // Wrapped in an object so that check() can find it by key. The path before ": " is then cut
    // off, leaving "expected a list of ...".
    if (std::string problem = PhysicsSettings::check(Json{{"collisionMatrix", value}}); !problem.empty())
      ctx.fail(problem.substr(problem.find(": ") + 2));
  });
  r.add<BoxCollider>("BoxCollider");
  r.add<SphereCollider>("SphereCollider");
  r.add<CapsuleCollider>("CapsuleCollider");
  r.add<MeshCollider>("MeshCollider");
  r.add<Rigidbody>("Rigidbody");
  r.add<TriggerZone>("TriggerZone");
  Assets::registerDataCheck("physics", &PhysicsSettings::check);
}

void installPhysics(World& w) {
  if (!w.system<PhysicsWorld>()) w.addSystem<PhysicsWorld>(w);
}

}  // namespace tp
