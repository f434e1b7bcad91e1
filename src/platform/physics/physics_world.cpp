// PhysicsWorld: registration of colliders and bodies, and bringing Bullet up to date with the
// scene before each step (and before queries); the step itself and writing bodies back.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <spdlog/spdlog.h>

#include "platform/physics/bullet_world.h"
#include "platform/scene/world.h"

namespace tp {
namespace {

template <class T>
int allocSlot(std::vector<std::unique_ptr<T>>& slots, std::vector<int>& free) {
  if (!free.empty()) {
    const int s = free.back();
    free.pop_back();
    return s;
  }
  slots.emplace_back();
  return static_cast<int>(slots.size()) - 1;
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, const Vec3& scale,
                                            std::unique_ptr<btTriangleMesh>& mesh) {
  constexpr float kMin = 0.0005f;
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      const Vec3 h = glm::max(s.size * 0.5f * scale, Vec3(kMin));
      auto box = std::make_unique<btBoxShape>(toBt(h));
      box->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));  // a thin box keeps its size
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(
          std::max(kMin, s.radius * std::max({scale.x, scale.y, scale.z})));
    case ColliderShape::Kind::Capsule: {
      const int a = s.axis, b = (a + 1) % 3, c = (a + 2) % 3;
      const float r = std::max(kMin, s.radius * std::max(scale[b], scale[c]));
      const float cyl = std::max(0.0f, s.height * scale[a] - 2 * r);
      if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
      if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
      return std::make_unique<btCapsuleShape>(r, cyl);
    }
    case ColliderShape::Kind::Mesh: {
      if (!s.triangles || s.triangles->size() < 3) return nullptr;
      mesh = std::make_unique<btTriangleMesh>();
      const auto& t = *s.triangles;
      for (size_t i = 0; i + 2 < t.size(); i += 3)
        mesh->addTriangle(toBt(t[i] * scale), toBt(t[i + 1] * scale), toBt(t[i + 2] * scale), true);
      return std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    }
  }
  return nullptr;
}

}  // namespace

// ---- the system ----
PhysicsWorld::Impl::Impl(World& w) : world(w) {
  settings = PhysicsSettings::load(w.assets(), nullptr);
  dynamics.setGravity(toBt(settings.gravity));
  dynamics.setForceUpdateAllAabbs(false);  // still scenery keeps its box; we update movers ourselves
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // 300 fish move every step: find their new pairs once per step, not once per moved fish
  broadphase.m_deferedcollide = true;
  // Bullet leaves its sphere-box pair test off by default and falls back on GJK + EPA, several
  // times slower for a fish deep inside a box zone
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  previous.reserve(256);
  current.reserve(256);
  reports.reserve(256);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies)
    if (b) unbuildBody(*b);
  for (auto& r : colliders)
    if (r) dropOwnObject(*r);
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
  // colliders and bodies that were live before physics was installed join now
  for (Rigidbody* rb : world.findComponents<Rigidbody>())
    if (rb->isActiveAndEnabled()) {
      rb->system_ = this;
      addBody(*rb);
    }
  for (Collider* c : world.findComponents<Collider>())
    if (c->isActiveAndEnabled()) {
      c->system_ = this;
      addCollider(*c);
    }
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& r : impl_->colliders)
    if (r) r->collider->slot_ = -1, r->collider->system_ = nullptr;
  for (auto& b : impl_->bodies)
    if (b) b->rb->slot_ = -1, b->rb->system_ = nullptr;
  for (auto& w : impl_->watched)  // every watch of the object: its collider and body ones
    if (w.object)
      while (w.object->watchCount() > 0) w.object->unwatchTransform();
}

PhysicsWorld* PhysicsWorld::of(World& world) {
  return world.system<PhysicsWorld>();
}

void PhysicsWorld::afterFixedTick(float step) {
  Impl& m = *impl_;
  m.syncIn(true, step);
  m.stepCounts = m.counts;
  m.counts = {};
  m.dynamics.stepSimulation(step, 0);  // one step of exactly `step`; syncOut sweeps fast bodies
  m.syncOut();
  m.collectPairs();
  m.deliverReports();
  ++m.phase;
}

void PhysicsWorld::afterTick(float) {
  ++impl_->phase;
}
void PhysicsWorld::afterLateTick(float) {
  ++impl_->phase;
}
void PhysicsWorld::endOfFrame() {
  ++impl_->phase;
}

void PhysicsWorld::afterSceneLoad(const SceneInfo& scene) {
  impl_->settings = PhysicsSettings::load(impl_->world.assets(), &scene.settings);
  impl_->dynamics.setGravity(toBt(impl_->settings.gravity));
  impl_->refreshAll();
  ++impl_->phase;
}

void PhysicsWorld::sync() {
  impl_->syncIn(false, 0);
}
const PhysicsWorld::SyncCounts& PhysicsWorld::lastStepSync() const {
  return impl_->stepCounts;
}

Vec3 PhysicsWorld::gravity() const {
  return impl_->settings.gravity;
}
void PhysicsWorld::setGravity(const Vec3& g) {
  if (!finite(g)) return;
  impl_->settings.gravity = g;
  impl_->dynamics.setGravity(toBt(g));
}
bool PhysicsWorld::layersCollide(int a, int b) const {
  return impl_->settings.layersCollide(a, b);
}
void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  impl_->settings.setLayersCollide(a, b, collide);
  impl_->refreshAll();
}

size_t PhysicsWorld::colliderCount() const {
  return impl_->colliders.size() - impl_->freeColliders.size();
}
size_t PhysicsWorld::pairCount() const {
  return impl_->previous.size();
}

void PhysicsWorld::forEachCollider(const std::function<void(Collider&)>& fn) const {
  std::vector<Collider*> list;
  for (auto& r : impl_->colliders)
    if (r) list.push_back(r->collider);
  std::sort(list.begin(), list.end(), [](Collider* a, Collider* b) { return a->id() < b->id(); });
  for (Collider* c : list) fn(*c);
}

// ---- registration ----
namespace {
/// A kept record of a removed collider or body, else a new one.
template <class Rec>
std::unique_ptr<Rec> takeSpareRecord(std::vector<std::unique_ptr<Rec>>& spares) {
  if (spares.empty()) return std::make_unique<Rec>();
  std::unique_ptr<Rec> rec = std::move(spares.back());
  spares.pop_back();
  return rec;
}
}  // namespace

void PhysicsWorld::addCollider(Collider& c) {
  if (c.slot_ >= 0) return;
  Impl& m = *impl_;
  const int slot = allocSlot(m.colliders, m.freeColliders);
  std::unique_ptr<ColliderRec> rec = takeSpareRecord(m.spareColliders);
  rec->collider = &c;
  rec->slot = slot;
  rec->id = c.id();
  rec->gen = ++m.nextGen;
  m.colliders[slot] = std::move(rec);
  for (SlotSet* set : {&m.rebuild, &m.edited, &m.placed}) set->cover(m.colliders.size());
  m.markRebuild(*m.colliders[slot]);
  c.slot_ = slot;
  c.system_ = this;
  m.watch(c.object(), slot, -1);
  m.structureDirty = true;
}

void PhysicsWorld::removeCollider(Collider& c) {
  if (c.slot_ < 0) return;
  Impl& m = *impl_;
  const int slot = c.slot_;
  ColliderRec& r = *m.colliders[slot];
  if (r.body >= 0 && r.child >= 0 && m.bodies[r.body]) {
    m.unbuildBody(*m.bodies[r.body]);  // its compound holds this shape
    m.bodies[r.body]->dirty = true;
  }
  m.dropOwnObject(r);
  m.unwatch(c.object(), slot, -1);
  std::unique_ptr<ColliderRec> spare = std::move(m.colliders[slot]);
  *spare = ColliderRec{};  // its Bullet parts go now, as before; the record itself is kept
  m.spareColliders.push_back(std::move(spare));
  m.freeColliders.push_back(slot);
  for (SlotSet* set : {&m.rebuild, &m.edited, &m.placed}) set->reset(slot);
  c.slot_ = -1;
  m.structureDirty = true;
}

void PhysicsWorld::colliderChanged(Collider& c) {
  if (c.slot_ >= 0 && c.system_ == this) impl_->colliderChanged(c.slot_);
}

void PhysicsWorld::addBody(Rigidbody& b) {
  if (b.slot_ >= 0) return;
  Impl& m = *impl_;
  const int slot = allocSlot(m.bodies, m.freeBodies);
  // a pooled object switched on again takes the record a removed body left: no allocation
  std::unique_ptr<BodyRec> rec = takeSpareRecord(m.spareBodies);
  rec->rb = &b;
  rec->gen = ++m.nextGen;
  m.bodies[slot] = std::move(rec);
  m.partsMoved.cover(m.bodies.size());
  b.slot_ = slot;
  b.system_ = this;
  m.watch(b.object(), -1, slot);
  m.structureDirty = true;
}

void PhysicsWorld::removeBody(Rigidbody& b) {
  if (b.slot_ < 0) return;
  Impl& m = *impl_;
  m.unbuildBody(*m.bodies[b.slot_]);
  for (auto& r : m.colliders)
    if (r && r->body == b.slot_) {
      m.dropOwnObject(*r);
      r->body = -1;
      m.markRebuild(*r);
    }
  m.unwatch(b.object(), -1, b.slot_);
  std::unique_ptr<BodyRec> spare = std::move(m.bodies[b.slot_]);
  *spare = BodyRec{};  // its Bullet parts go now, as before; the record itself is kept
  m.spareBodies.push_back(std::move(spare));
  m.freeBodies.push_back(b.slot_);
  m.partsMoved.reset(b.slot_);
  b.slot_ = -1;
  m.structureDirty = true;
}

// ---- structure: which body each collider belongs to ----
void PhysicsWorld::Impl::resolveStructure() {
  structureDirty = false;
  auto registeredBody = [&](const SceneObject* o) -> int {
    const Rigidbody* rb = o->getComponent<Rigidbody>();
    return rb && rb->slot_ >= 0 && bodies[rb->slot_] && bodies[rb->slot_]->rb == rb ? rb->slot_ : -1;
  };
  for (int s = 0; s < static_cast<int>(bodies.size()); ++s) {
    BodyRec* b = bodies[s].get();
    if (!b) continue;
    int outer = -1;
    for (const SceneObject* o = b->rb->object().parent(); o; o = o->parent())
      if (int k = registeredBody(o); k >= 0) outer = k;
    if (outer == b->outer) continue;
    b->outer = outer;
    b->dirty = true;
    if (outer >= 0) {
      unbuildBody(*b);
      if (!b->warnedNested) {
        b->warnedNested = true;
        spdlog::warn(
            "Rigidbody on object '{}' is under the Rigidbody of '{}'; it moves as part of that body (remove "
            "one of them)",
            b->rb->object().name(), bodies[outer]->rb->object().name());
      }
    }
  }
  for (auto& r : colliders) {
    if (!r) continue;
    int owner = -1;
    for (const SceneObject* o = &r->collider->object(); o; o = o->parent())
      if (int k = registeredBody(o); k >= 0) owner = k;  // the outermost wins
    if (owner == r->body) continue;
    if (r->body >= 0 && bodies[r->body]) {
      unbuildBody(*bodies[r->body]);
      bodies[r->body]->dirty = true;
    }
    if (owner >= 0) {
      unbuildBody(*bodies[owner]);
      bodies[owner]->dirty = true;
    }
    dropOwnObject(*r);
    r->body = owner;
    markRebuild(*r);
  }
}

void PhysicsWorld::Impl::refreshAll() {
  for (auto& b : bodies)
    if (b) {
      unbuildBody(*b);
      b->dirty = true;
    }
  for (auto& r : colliders)
    if (r) {
      dropOwnObject(*r);
      markRebuild(*r);
    }
}

// ---- following the scene ----
void PhysicsWorld::Impl::watch(SceneObject& o, int collider, int body) {
  if (o.watchCount() == 0) {
    uint32_t key;
    if (!freeWatched.empty()) {
      key = freeWatched.back();
      freeWatched.pop_back();
    } else {
      key = static_cast<uint32_t>(watched.size());
      watched.emplace_back();
    }
    watched[key].object = &o;
    o.setWatchKey(key);
  }
  Watched& w = watched[o.watchKey()];
  if (collider >= 0) w.colliders.push_back(collider);
  if (body >= 0) w.body = body;
  o.watchTransform(moved);
}

void PhysicsWorld::Impl::unwatch(SceneObject& o, int collider, int body) {
  Watched& w = watched[o.watchKey()];
  if (collider >= 0) std::erase(w.colliders, collider);
  if (body >= 0 && w.body == body) w.body = -1;
  o.unwatchTransform();
  if (o.watchCount() > 0) return;
  w.object = nullptr;
  w.colliders.clear();  // keeps its room for the next object
  w.body = -1;
  freeWatched.push_back(o.watchKey());
}

void PhysicsWorld::Impl::drainMoved() {
  counts.objects += static_cast<int>(moved.objects.size());
  for (SceneObject* o : moved.objects) {
    o->takeFromWatchList();
    const Watched& w = watched[o->watchKey()];
    for (int s : w.colliders) {
      ColliderRec& r = *colliders[s];
      if (r.builtLayer != o->layer()) edited.set(s);
      if (r.object) placed.set(s);
      if (r.body < 0) continue;
      // a part on the body's own object keeps its place in the body: only a new scale matters
      // (checkParts would find just that)
      if (r.child >= 0 && w.body == r.body) {
        if (glm::abs(o->lossyScale()) != r.builtScale) markRebuild(r);
      } else {
        partsMoved.set(r.body);
      }
    }
  }
  moved.objects.clear();
}

// ---- colliders ----
void PhysicsWorld::Impl::noticeEdits(ColliderRec& r) {
  if (r.dirty) return;
  const Collider& c = *r.collider;
  // scale is a transform change: syncColliderTransform and checkParts compare it when the object moved
  if (c.shape() == r.built && sameValue(c.center(), r.builtCenter) && c.isTrigger() == r.builtTrigger &&
      c.layer() == r.builtLayer)
    return;
  markRebuild(r);
}

void PhysicsWorld::Impl::dropOwnObject(ColliderRec& r) {
  if (r.object) {
    dynamics.removeCollisionObject(r.object.get());
    r.object.reset();
  }
}

void PhysicsWorld::Impl::buildCollider(int slot) {
  ColliderRec& r = *colliders[slot];
  const Collider& c = *r.collider;
  ++counts.built;
  const bool partOfBody = r.body >= 0 && !c.isTrigger();
  // a body's compound refers to the old shape: take the body down before the shape goes
  if (r.body >= 0 && (partOfBody || r.child >= 0)) {
    unbuildBody(*bodies[r.body]);
    bodies[r.body]->dirty = true;
  }
  dropOwnObject(r);
  r.child = -1;
  const Vec3 scale = glm::abs(c.object().lossyScale());
  r.built = c.shape();
  r.builtCenter = c.center();
  r.builtScale = scale;
  r.builtTrigger = c.isTrigger();
  r.builtLayer = c.layer();
  r.shape = makeShape(r.built, scale, r.mesh);
  r.dirty = false;
  rebuild.reset(slot);
  if (!finite(c.center()) && !r.warnedCenter) {
    r.warnedCenter = true;
    spdlog::error(
        "{} on object '{}': center = ({}, {}, {}) must be finite; using the object's origin (fix center)",
        c.typeName(), c.object().name(), c.center().x, c.center().y, c.center().z);
  }
  if (!r.shape || partOfBody) return;  // a body's solid part is placed by buildBody

  btTransform t;
  if (!placement(c, t)) {
    if (!r.warnedNaN) {
      r.warnedNaN = true;
      spdlog::error(
          "{} on object '{}': the object's position or rotation is not a number; the collider waits until "
          "it is",
          c.typeName(), c.object().name());
    }
    markRebuild(r);
    return;
  }
  r.warnedNaN = false;
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(r.shape.get());
  o->setWorldTransform(t);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  // scenery sleeps (its box is never recomputed unless it moves); a body's trigger stays awake
  o->forceActivationState(r.body >= 0 ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o->setUserIndex(slot);
  o->setUserIndex2(-1);
  o->setUserIndex3(r.body + 1);
  dynamics.addCollisionObject(o.get(), groupOf(r.builtLayer), maskOf(r.builtLayer));
  r.seen = c.object().transformVersion();
  r.object = std::move(o);
}

void PhysicsWorld::Impl::syncColliderTransform(int slot) {
  ColliderRec& r = *colliders[slot];
  const SceneObject& o = r.collider->object();
  const uint64_t v = o.transformVersion();
  if (v == r.seen) return;
  if (glm::abs(o.lossyScale()) != r.builtScale) {
    buildCollider(slot);  // rescaled (rare): a new shape in the new place, in time for this step
    return;
  }
  btTransform t;
  if (!placement(*r.collider, t)) {
    if (!r.warnedNaN) {
      r.warnedNaN = true;
      spdlog::error(
          "{} on object '{}': the object's position or rotation is not a number; the collider stays where it "
          "was",
          r.collider->typeName(), o.name());
    }
    return;
  }
  r.warnedNaN = false;
  r.seen = v;
  ++counts.placed;
  r.object->setWorldTransform(t);
  dynamics.updateSingleAabb(r.object.get());
}

// Only what changed since the last sync is visited, each kind in slot order, as a full sweep over
// every collider and body would visit it.
void PhysicsWorld::Impl::syncIn(bool stepping, float step) {
  syncedPhase = phase;
  if (structureDirty) resolveStructure();
  drainMoved();
  // before the collider loop: a rescaled part is marked for a new shape there (and its body rebuilt)
  for (int s = partsMoved.take(0); s >= 0; s = partsMoved.take(s + 1))
    if (bodies[s] && bodies[s]->rigid) {
      checkParts(*bodies[s]);
      ++counts.bodiesChecked;
    }
  if (stepping)  // queries between steps see new colliders, edits wait for the step
    for (int s = edited.take(0); s >= 0; s = edited.take(s + 1))
      if (colliders[s]) noticeEdits(*colliders[s]);
  for (int s = rebuild.take(0); s >= 0; s = rebuild.take(s + 1))
    if (colliders[s] && colliders[s]->dirty) buildCollider(s);
  for (int s = 0; s < static_cast<int>(bodies.size()); ++s) {
    BodyRec* b = bodies[s].get();
    if (!b) continue;
    const Rigidbody& rb = *b->rb;
    if (rb.settingsEdited_ && b->rigid && (rb.isKinematic_ != b->kinematic || rb.mass_ != b->mass))
      b->dirty = true;
    if (b->dirty) buildBody(s);
    if (b->rigid && !bodyUntouched(*b, stepping)) {
      syncBodyIn(*b, stepping, step);
      ++counts.bodiesSynced;
    }
  }
  // scenery and body triggers follow their objects, which the bodies above may just have moved
  drainMoved();
  for (int s = placed.take(0); s >= 0; s = placed.take(s + 1))
    if (colliders[s] && colliders[s]->object) syncColliderTransform(s);
}

}  // namespace tp
