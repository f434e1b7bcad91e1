// Queries against the physics world: rays, overlaps, and the swept move of a dynamic body that
// game code walks (slide along what it hits).
#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/physics/bullet_world.h"
#include "platform/scene/scene_object.h"

namespace tp {
namespace {

constexpr float kMaxRay = 1e5f;  // metres: an "infinite" ray stops here
constexpr float kSkin = 0.01f;   // metres kept between a swept body and what it ran into

// Bullet's broadphase stores the owning collision object in m_clientObject, which makes this cast
// valid for proxies of the collision world.
const btCollisionObject* objectOf(const btBroadphaseProxy* p) {
  return static_cast<const btCollisionObject*>(p->m_clientObject);
}

/// A ray ready for Bullet, or false (with a message) for a zero or broken direction.
bool prepareRay(const Vec3& origin, const Vec3& direction, float maxDistance, btVector3& from, btVector3& to,
                float& length) {
  const float len = glm::length(direction);
  // Written as !(len > ...) so that a NaN length is refused too; a plain len <= 1e-8f would let it
  // through.
  if (!(len > 1e-8f) || !std::isfinite(len) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
      !std::isfinite(origin.z)) {
    spdlog::warn(
        "Physics ray cast from ({}, {}, {}) along ({}, {}, {}): needs a finite origin and a non-zero "
        "direction",
        origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
    return false;
  }
  // A NaN distance becomes 0 and kInfinity becomes 1e5. Zero and negative distances then fail
  // without a message, unlike a broken direction.
  length = std::min(std::isnan(maxDistance) ? 0.0f : maxDistance, kMaxRay);
  if (!(length > 0)) return false;
  from = toBt(origin);
  // The direction is normalized first, so distances are in metres whatever its length: along (0,
  // 0, 2) with maxDistance 10 the ray ends 10 m away, not 20.
  to = toBt(origin + direction / len * length);
  return true;
}

/// Collects ray hits on solid colliders of the mask; nearest only or all of them.
struct RayHits : btCollisionWorld::RayResultCallback {
  struct Hit {
    float fraction;
    btVector3 normal;
    ColliderRec* rec;
  };
  // Every hit of an all-hits query goes into one buffer kept for the run, so the queries the game
  // makes every physics step (ground checks, line of sight) allocate nothing once it has grown.
  RayHits(const PhysicsWorld::Impl& m, LayerMask mask, bool all)
      : m(m), mask(mask), all(all), hits(scratch()) {
    // The buffer is shared by every RayHits, so creating a second one while the first is still
    // being read would wipe its hits.
    hits.clear();
  }
  const PhysicsWorld::Impl& m;
  LayerMask mask;
  bool all;
  std::vector<Hit>& hits;

  static std::vector<Hit>& scratch() {
    static std::vector<Hit> buffer;  // queries run on the game thread, one at a time
    return buffer;
  }

  // Replaces Bullet's group and mask test. The layer is checked per hit in addSingleResult()
  // instead, because the parts of one body may lie on different layers.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return objectOf(proxy)->hasContactResponse();
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a convex child of a compound, Bullet passes the child's index in m_triangleIndex, and
    // recOf() uses it to find the part that was hit. Objects with a collider of their own ignore
    // it.
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = m.recOf(r.m_collisionObject, part);
    // Returning the fraction unchanged discards this hit without shortening the ray, so a collider
    // behind a masked-out one is still found.
    if (!rec || rec->builtTrigger || !mask.contains(rec->builtLayer)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      hits.push_back({r.m_hitFraction, n, rec});
      m_collisionObject = r.m_collisionObject;
      return m_closestHitFraction;  // keep going
    }
    if (hits.empty()) hits.push_back({});
    hits[0] = {r.m_hitFraction, n, rec};
    m_collisionObject = r.m_collisionObject;
    // Shortening the ray here makes Bullet pass over anything farther away, so hits[0] ends up as
    // the nearest hit.
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

void fill(RaycastHit& out, const btVector3& from, const btVector3& to, float length, const RayHits::Hit& h) {
  out.point = toVec(from.lerp(to, h.fraction));
  // A zero normal can't be normalized, so straight up stands in for it.
  out.normal = toVec(h.normal.length2() > 0 ? h.normal.normalized() : btVector3(0, 1, 0));
  out.distance = h.fraction * length;
  out.collider = h.rec->collider;
}

/// The first solid thing a body would run into, ignoring its own parts and surfaces it only
/// grazes or moves away from (the ground under a walking body).
struct SweepHit : btCollisionWorld::ClosestConvexResultCallback {
  // from and to must differ, or normalizing gives NaN. slideMove() ensures this by stopping once
  // the remaining move is tiny.
  SweepHit(const btVector3& from, const btVector3& to, int owner, int mask)
      : ClosestConvexResultCallback(from, to), owner(owner), mask(mask), dir((to - from).normalized()) {}
  int owner, mask;
  btVector3 dir;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const btCollisionObject* o = objectOf(proxy);
    // User index 3 is the body's slot plus one, and 0 for scenery, so a body's own triggers are
    // skipped while scenery never matches an owner.
    return o->getUserIndex3() != owner && o->hasContactResponse() && (proxy->m_collisionFilterGroup & mask);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = normalInWorldSpace
                            ? r.m_hitNormalLocal
                            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Walking along (1, 0, 0) over ground with normal (0, 1, 0) gives a dot product of 0, so the
    // ground is passed over. Only surfaces facing the move by more than about one degree stop it;
    // without this, resting contact would block every step.
    if (n.dot(dir) > -0.02f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

struct OverlapHits : btCollisionWorld::ContactResultCallback {
  OverlapHits(const PhysicsWorld::Impl& m, const btCollisionObject* probe, LayerMask mask, bool triggers)
      : m(m), probe(probe), mask(mask), triggers(triggers) {}
  const PhysicsWorld::Impl& m;
  const btCollisionObject* probe;
  LayerMask mask;
  bool triggers;
  std::vector<ColliderRec*> found;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return triggers || objectOf(proxy)->hasContactResponse();
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet also reports points where the shapes are merely close; a positive distance is a gap,
    // not a touch.
    if (cp.getDistance() > 0) return 0;
    // The probe may come as either object of the pair, so the other side and its part index are
    // picked to match.
    const bool first = w0->getCollisionObject() == probe;
    ColliderRec* rec = m.recOf(first ? w1->getCollisionObject() : w0->getCollisionObject(), first ? i1 : i0);
    // A collider can be added once per contact point; overlapSphere() removes the repeats.
    if (rec && mask.contains(rec->builtLayer) && (triggers || !rec->builtTrigger)) found.push_back(rec);
    return 0;
  }
};

}  // namespace

// Sweeps the body's convex parts along delta, stops short of the nearest obstacle and turns the
// remaining move along its surface, then repeats. The rotation stays as in start, and the body
// itself isn't moved: the caller gets the new origin. If velocity is given, its share into each
// surface hit is taken out.
btVector3 PhysicsWorld::Impl::slideMove(BodyRec& b, const btTransform& start, btVector3 delta,
                                        btVector3* velocity) {
  btVector3 pos = start.getOrigin();
  const btMatrix3x3& basis = start.getBasis();
  // Several rounds let a body slide off one wall and then meet another. Whatever is left after the
  // fourth is dropped, which also ends the loop in a tight corner.
  for (int iter = 0; iter < 4 && delta.length2() > 1e-12f; ++iter) {
    // the nearest hit over the body's convex parts
    float best = 1;
    btVector3 normal(0, 0, 0);
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
      const btCollisionShape* s = b.compound->getChildShape(i);
      // Bullet can sweep only convex shapes, and the cast below would be invalid for a mesh part.
      if (!s->isConvex()) continue;
      const btTransform local = b.compound->getChildTransform(i);
      const btTransform from = btTransform(basis, pos) * local;
      const btTransform to = btTransform(basis, pos + delta) * local;
      SweepHit cb(from.getOrigin(), to.getOrigin(), b.rigid->getUserIndex3(), b.mask);
      dynamics.convexSweepTest(static_cast<const btConvexShape*>(s), from, to, cb);
      // Parts are swept separately but move as one, so the part that is blocked first limits the
      // whole body.
      if (cb.hasHit() && cb.m_closestHitFraction < best) {
        best = cb.m_closestHitFraction;
        normal = cb.m_hitNormalWorld.normalized();
      }
    }
    if (best >= 1) {
      pos += delta;
      break;
    }
    const float len = delta.length();
    // A 0.5 m move hit at fraction 0.4 advances 0.19 m and leaves 0.3 m to slide. When the body is
    // already within the skin, advance is negative and it stays put instead of backing away.
    const float advance = len * best - kSkin;
    if (advance > 0) pos += delta / len * advance;
    btVector3 rest = delta * (1 - best);
    // With normal (0, 1, 0), a rest of (0.3, -0.3, 0) becomes (0.3, 0, 0).
    rest -= normal * rest.dot(normal);  // slide along the surface
    // The min leaves a velocity that already points away from the surface untouched: against the
    // same normal (3, -2, 0) becomes (3, 0, 0), but (3, 2, 0) stays.
    if (velocity) *velocity -= normal * std::min(btScalar(0), velocity->dot(normal));
    delta = rest;
  }
  return pos;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           RaycastHit& hit) {
  btVector3 from, to;
  float length;
  // Checked before the sync, so a refused ray costs no update of the Bullet world. On false, hit
  // keeps its old contents.
  if (!prepareRay(origin, direction, maxDistance, from, to, length)) return false;
  impl_->syncForQuery();
  RayHits cb(*impl_, mask, false);
  impl_->dynamics.rayTest(from, to, cb);
  if (cb.hits.empty()) return false;
  fill(hit, from, to, length, cb.hits[0]);
  return true;
}

int PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                             std::vector<RaycastHit>& out) {
  out.clear();
  btVector3 from, to;
  float length;
  if (!prepareRay(origin, direction, maxDistance, from, to, length)) return 0;
  impl_->syncForQuery();
  RayHits cb(*impl_, mask, true);
  impl_->dynamics.rayTest(from, to, cb);
  // Bullet reports hits in the order it visits objects, not by distance. Equal fractions fall back
  // to the collider id, which keeps the result order repeatable.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RayHits::Hit& a, const RayHits::Hit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.rec->id < b.rec->id;
  });
  for (const auto& h : cb.hits) fill(out.emplace_back(), from, to, length, h);
  return static_cast<int>(out.size());
}

int PhysicsWorld::overlapSphere(const Vec3& center, float radius, LayerMask mask, std::vector<Collider*>& out,
                                bool includeTriggers) {
  out.clear();
  // One test covers all three coordinates, since a NaN or infinity in any of them makes the sum
  // non-finite.
  if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(center.x + center.y + center.z)) return 0;
  impl_->syncForQuery();
  btSphereShape ball(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&ball);
  // The probe is never added to the world; contactTest() only needs its shape and transform, so
  // both can live on the stack.
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  OverlapHits cb(*impl_, &probe, mask, includeTriggers);
  impl_->dynamics.contactTest(&probe, cb);
  std::sort(cb.found.begin(), cb.found.end(), [](ColliderRec* a, ColliderRec* b) { return a->id < b->id; });
  // unique() removes only neighbours, so it depends on the sort by id just above.
  cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
  for (ColliderRec* r : cb.found) out.push_back(r->collider);
  return static_cast<int>(out.size());
}

// Tests the ray against this collider's shape alone. Other colliders can't block it, and neither
// layers nor the trigger flag are looked at, so a trigger can be hit too.
bool PhysicsWorld::raycastCollider(const Collider& c, const Vec3& origin, const Vec3& direction,
                                   float maxDistance, RaycastHit& hit) {
  btVector3 from, to;
  float length;
  if (!prepareRay(origin, direction, maxDistance, from, to, length)) return false;
  impl_->syncForQuery();
  if (c.slot_ < 0) return false;
  ColliderRec& r = *impl_->colliders[c.slot_];
  const btCollisionObject* owner = r.object.get();
  btTransform place;
  if (r.object) {
    // Scenery and triggers have a Bullet object of their own. A solid part of a body has none, so
    // its place is worked out below from the body's transform and its child transform in the
    // compound.
    place = r.object->getWorldTransform();
  } else if (r.child >= 0 && r.body >= 0 && impl_->bodies[r.body] && impl_->bodies[r.body]->rigid) {
    BodyRec& b = *impl_->bodies[r.body];
    owner = b.rigid.get();
    place = b.rigid->getWorldTransform() * b.compound->getChildTransform(r.child);
  } else {
    return false;
  }
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to),
                                  const_cast<btCollisionObject*>(owner), r.shape.get(), place, cb);
  if (!cb.hasHit()) return false;
  hit.point = toVec(from.lerp(to, cb.m_closestHitFraction));
  hit.normal = toVec(cb.m_hitNormalWorld.normalized());
  hit.distance = cb.m_closestHitFraction * length;
  hit.collider = const_cast<Collider*>(&c);
  return true;
}

}  // namespace tp
