#pragma once
// Inside PhysicsWorld: the Bullet objects behind the colliders and rigid bodies. Only the physics
// .cpp files include this. Each registered collider has a ColliderRec, each rigid body a BodyRec,
// kept in slot vectors; a slot plus its registration generation names a registration, so a
// collider switched off and on again is a new registration (its old pairs end with no report).
// Bullet objects carry three indices: userIndex = collider slot of an object of its own (or -1),
// userIndex2 = body slot of a rigid body (or -1), userIndex3 = owner key (body slot + 1, 0 for
// scenery), which the pair filter uses to keep scenery from pairing with scenery and a body with
// its own parts.

#include <cmath>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_object.h"

namespace tp {

inline btVector3 toBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline Vec3 toVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat toQuat(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
inline bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool finite(const Quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

/// Equal, or not a number in the same places: an authored NaN is not an edit at every step.
inline bool sameValue(const Vec3& a, const Vec3& b) {
  for (int i = 0; i < 3; ++i)
    if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
  return true;
}

/// The world placement of a collider's shape: its object's position and rotation, plus `center`.
inline bool placement(const Collider& c, btTransform& t) {
  const SceneObject& o = c.object();
  const Vec3 p = o.transformPoint(c.usedCenter());
  const Quat q = o.rotation();
  if (!finite(p) || !finite(q)) return false;
  t.setOrigin(toBt(p));
  t.setRotation(toBt(q));
  return true;
}

/// Slots marked for work at the next sync, visited in slot order: the order in which Bullet hears
/// of changes decides the order of its pairs, so it must not depend on the order the marks came in.
class SlotSet {
 public:
  /// Makes room for slots below `count`, so marking them never allocates in a step.
  void cover(size_t count) {
    if (const size_t words = (count + 63) / 64; words > bits_.size()) bits_.resize(words, 0);
  }
  void set(int slot) {
    cover(static_cast<size_t>(slot) + 1);
    bits_[static_cast<size_t>(slot) >> 6] |= 1ull << (slot & 63);
  }
  void reset(int slot) {
    const size_t w = static_cast<size_t>(slot) >> 6;
    if (w < bits_.size()) bits_[w] &= ~(1ull << (slot & 63));
  }
  /// The lowest marked slot at or after `from`, or -1.
  int next(int from) const {
    size_t w = static_cast<size_t>(from) >> 6;
    if (w >= bits_.size()) return -1;
    uint64_t word = bits_[w] & (~0ull << (from & 63));
    while (!word) {
      if (++w == bits_.size()) return -1;
      word = bits_[w];
    }
    return static_cast<int>(w * 64 + static_cast<size_t>(__builtin_ctzll(word)));
  }
  /// Takes the lowest marked slot at or after `from` off the set and returns it, or -1.
  int take(int from) {
    const int s = next(from);
    if (s >= 0) reset(s);
    return s;
  }

 private:
  std::vector<uint64_t> bits_;
};

struct ColliderRec {
  Collider* collider = nullptr;
  int slot = -1;
  uint64_t id = 0;
  uint32_t gen = 0;
  int body = -1;   // owning body slot, -1 for scenery
  int child = -1;  // index in the owner's compound shape, -1 when it has its own object
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // scenery and triggers
  ColliderShape built;                        // as last built, to notice edits
  Vec3 builtCenter{0}, builtScale{1};
  bool builtTrigger = false;
  int builtLayer = 0;
  uint64_t seen = ~0ull;  // the object's transformVersion as last synced (own object or body part)
  bool dirty = true;      // shape (and own object) must be rebuilt: set through markRebuild
  bool warnedNaN = false, warnedCenter = false;
  bool warnedMesh = false;
};

struct BodyRec {
  Rigidbody* rb = nullptr;
  uint32_t gen = 0;
  int outer = -1;  // the body this one is part of, when nested
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  std::vector<int> children;  // collider slots in compound order
  std::vector<int> waiting;   // solid colliders left out while their object's place is not a number
  btVector3 spin{0, 0, 0};    // angular velocity kept across a rebuild (a rescaled crate keeps turning)
  int group = 0, mask = 0;
  bool dirty = true;
  uint64_t seen = ~0ull;
  Vec3 lastPos{0};
  btTransform before =
      btTransform::getIdentity();  // where the step started, for the swept check of fast bodies
  float ccdDistance = 0;           // metres per step beyond which the step itself is swept
  // settings as applied, to notice edits
  bool kinematic = false, gravity = true;
  float mass = 1, drag = 0, angularDrag = 0;
  FreezeAxes freeze;
  bool warnedNaN = false, warnedNested = false, warnedMass = false;
};

/// One touching pair after a step, first collider the one with the lower id.
struct TouchPair {
  uint64_t a = 0, b = 0;
  int slotA = -1, slotB = -1;
  uint32_t genA = 0, genB = 0;
  bool trigger = false;
  bool operator<(const TouchPair& o) const {
    if (a != o.a) return a < o.a;
    if (b != o.b) return b < o.b;
    return trigger < o.trigger;
  }
  bool sameAs(const TouchPair& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
};

/// Scenery never pairs with scenery, a body never with its own parts, layers by the matrix.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const int k0 = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex3();
    const int k1 = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex3();
    return k0 != k1;  // equal: both scenery (0) or parts of one body
  }
};

struct PhysicsWorld::Impl {
  explicit Impl(World& w);
  ~Impl();

  World& world;
  PhysicsSettings settings;
  PairFilter filter;  // before Bullet's objects, which refer to it
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  struct Swapped {
    explicit Swapped(btSphereBoxCollisionAlgorithm::CreateFunc& f) { f.m_swapped = true; }
  } swapBoxSphere{boxSphere};

  std::vector<std::unique_ptr<ColliderRec>> colliders;
  std::vector<int> freeColliders;
  // Records of removed colliders, emptied and kept for the next one: a pooled object whose
  // collider goes off and on again (a tip landing, a note dropped) registers without allocating.
  std::vector<std::unique_ptr<ColliderRec>> spareColliders;
  std::vector<std::unique_ptr<BodyRec>> spareBodies;  // records of removed bodies, for the next one added
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<int> freeBodies;
  uint32_t nextGen = 0;
  bool structureDirty = true;
  // Queries poll moved objects once per phase of the frame (each fixed step, the ticks, the late
  // ticks): polling 1,000 colliders per ray would cost more than the ray.
  uint64_t phase = 1, syncedPhase = 0;
  void syncForQuery() {
    if (structureDirty || syncedPhase != phase) syncIn(false, 0);
  }

  // The scene tells what changed instead of being polled: the objects of colliders and bodies
  // watch their transforms into `moved`, and collider setters mark `edited`.
  struct Watched {
    SceneObject* object = nullptr;
    std::vector<int> colliders;  // slots of the colliders on the object
    int body = -1;               // slot of the Rigidbody on the object
  };
  TransformWatchList moved;
  std::vector<Watched> watched;  // by the object's watch key
  std::vector<uint32_t> freeWatched;
  SlotSet rebuild;     // colliders to build (ColliderRec::dirty)
  SlotSet edited;      // colliders whose fields or layer changed: looked at when stepping
  SlotSet placed;      // colliders with a Bullet object of their own whose object moved
  SlotSet partsMoved;  // bodies some of whose parts' objects moved
  PhysicsWorld::SyncCounts counts, stepCounts;  // since the last step; of the last step
  void watch(SceneObject& o, int collider, int body);
  void unwatch(SceneObject& o, int collider, int body);
  /// Turns the objects on `moved` into marks on the collider and body sets.
  void drainMoved();
  void markRebuild(ColliderRec& r) {
    r.dirty = true;
    rebuild.set(r.slot);
  }

  std::vector<TouchPair> previous, current;
  struct Report {
    enum Kind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, ContactEnter, ContactExit } kind;
    TouchPair pair;
  };
  std::vector<Report> reports;

  // ---- bringing Bullet up to date (physics_world.cpp) ----
  void syncIn(bool stepping, float step);
  void syncOut();
  void resolveStructure();
  void noticeEdits(ColliderRec& r);
  void colliderChanged(int slot) { edited.set(slot); }
  void buildCollider(int slot);
  void dropOwnObject(ColliderRec& r);
  void buildBody(int slot);
  void unbuildBody(BodyRec& b);
  void syncBodyIn(BodyRec& b, bool stepping, float step);
  /// Takes in the settings game code edited (gravity, drag, frozen axes).
  void applySettings(BodyRec& b);
  /// True when visiting the body would change nothing (see body_sync.cpp).
  bool bodyUntouched(const BodyRec& b, bool stepping) const;
  /// Parts of a built body whose objects moved within it or were rescaled since the last check.
  void checkParts(BodyRec& b);
  /// Mass, inertia and the swept-step distance of a dynamic body from its current shape.
  void updateMass(BodyRec& b, float mass);
  void syncColliderTransform(int slot);
  void refreshAll();
  int groupOf(int layer) const { return static_cast<int>(1u << (layer & 31)); }
  int maskOf(int layer) const { return static_cast<int>(settings.collides[layer & 31]); }

  // ---- reports (physics_reports.cpp) ----
  void collectPairs();
  void deliverReports();
  bool alive(int slot, uint32_t gen) const {
    return slot >= 0 && slot < static_cast<int>(colliders.size()) && colliders[slot] &&
           colliders[slot]->gen == gen;
  }

  // ---- queries (physics_queries.cpp) ----
  /// The collider behind a Bullet object; `part` is the compound child index for a body.
  ColliderRec* recOf(const btCollisionObject* o, int part) const;
  /// Moves a dynamic body by `delta`, stopping at solid colliders and sliding along them; the
  /// velocity, when given, loses its part into what was hit.
  btVector3 slideMove(BodyRec& b, const btTransform& start, btVector3 delta, btVector3* velocity = nullptr);
};

}  // namespace tp
