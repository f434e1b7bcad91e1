#pragma once
// The physics module: colliders, rigid bodies and trigger zones on Bullet.

namespace tp {

class TypeRegistry;
class World;

/// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, Rigidbody, TriggerZone.
void registerPhysicsTypes(TypeRegistry& r);
/// Adds the PhysicsWorld system (reads assets/data/physics.json).
void installPhysics(World& w);

}  // namespace tp
