#pragma once
// PhysicsWorld: the engine system that runs Bullet. After the fixedTicks of each step it brings
// Bullet up to date with the scene (new and changed colliders, objects game code moved: each tells
// it so, nothing is polled), steps
// the simulation, writes dynamic bodies back to their objects and then delivers, in a fixed
// order, the trigger enter/stay/exit and contact enter/exit reports of the step.
//
// Reports: for pairs in which at least one side has a rigid body (on its object or above), sorted
// by the two colliders' ids, delivered to every live component of the first collider's object,
// then of the second's. A collider that is switched off, deactivated or destroyed drops its pairs
// with no exit report; coming back inside a zone is a fresh enter. Static vs static never reports.
// Layers that must never meet (fish and scenery) come from assets/data/physics.json ("ignore")
// and the scene's settings ("collisionMatrix"); such pairs never reach Bullet's narrow phase.

#include <functional>
#include <memory>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/world_system.h"

namespace tp {

class World;
class Rigidbody;
struct PhysicsSettings;

class PhysicsWorld : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  /// The system of `world`, or null when physics is not installed.
  static PhysicsWorld* of(World& world);

  int priority() const override { return -100; }  // before systems that read positions
  const char* statsName() const override { return "physics"; }
  void afterFixedTick(float step) override;
  void afterSceneLoad(const SceneInfo& scene) override;
  void afterTick(float dt) override;
  void afterLateTick(float dt) override;
  void endOfFrame() override;

  // ---- settings ----
  Vec3 gravity() const;
  void setGravity(const Vec3& g);  ///< m/s^2
  bool layersCollide(int a, int b) const;
  void setLayersCollide(int a, int b, bool collide);

  // ---- queries (triggers are ignored by rays; overlapSphere includes them when asked) ----
  // A query sees new colliders at once and objects moved before the first query of the current
  // phase (fixed step, ticks, late ticks); after moving scenery and querying again in the same
  // phase, call sync() first. Size and flag edits take effect at the next step.
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit& hit);
  /// Every hit along the ray, nearest first; returns how many.
  int raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                 std::vector<RaycastHit>& out);
  /// Colliders touching the ball, in id order; returns how many.
  int overlapSphere(const Vec3& center, float radius, LayerMask mask, std::vector<Collider*>& out,
                    bool includeTriggers = true);
  bool raycastCollider(const Collider& c, const Vec3& origin, const Vec3& direction, float maxDistance,
                       RaycastHit& hit);

  /// Every registered (enabled, active) collider in id order: for the navigation mesh builder.
  void forEachCollider(const std::function<void(Collider&)>& fn) const;
  size_t colliderCount() const;
  /// Trigger and contact pairs touching after the last step.
  size_t pairCount() const;

  /// Brings Bullet up to date with moved objects and new colliders without stepping.
  void sync();

  /// What the syncs since the last step (and the one before it) brought up to date: objects that
  /// told of a move or a new layer, colliders placed anew, colliders (re)built, bodies whose parts
  /// were looked at, bodies whose settings, moves or place were taken in (a still body is skipped).
  /// All zero when nothing changed.
  struct SyncCounts {
    int objects = 0, placed = 0, built = 0, bodiesChecked = 0, bodiesSynced = 0;
  };
  const SyncCounts& lastStepSync() const;

  // ---- called by the components ----
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  /// A registered collider's shape, centre or trigger flag changed.
  void colliderChanged(Collider& c);
  void addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);

  struct Impl;  // Bullet lives behind this (bullet_world.h)

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tp
