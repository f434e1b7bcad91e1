// Rigid bodies on Bullet: building a body from the colliders it owns, taking in what game code
// did to it before a step (moves, velocity, settings) and writing the result back after it.
#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/physics/bullet_world.h"

namespace tp {

void PhysicsWorld::Impl::unbuildBody(BodyRec& b) {
  if (b.rigid) {
    b.spin = b.rigid->getAngularVelocity();
    dynamics.removeRigidBody(b.rigid.get());
    b.rigid.reset();
  }
  b.compound.reset();
  for (int s : b.children)
    if (s >= 0 && s < static_cast<int>(colliders.size()) && colliders[s]) colliders[s]->child = -1;
  b.children.clear();
  b.waiting.clear();
}

void PhysicsWorld::Impl::buildBody(int slot) {
  BodyRec& b = *bodies[slot];
  unbuildBody(b);
  b.dirty = false;
  if (b.outer >= 0) return;
  Rigidbody& rb = *b.rb;
  SceneObject& obj = rb.object();
  const Vec3 pos = obj.position();
  const Quat rot = obj.rotation();
  if (!finite(pos) || !finite(rot)) {
    if (!b.warnedNaN) {
      b.warnedNaN = true;
      spdlog::error(
          "Rigidbody on object '{}': the object's position or rotation is not a number; the body waits "
          "until it is",
          obj.name());
    }
    b.dirty = true;
    return;
  }
  b.warnedNaN = false;
  btTransform bodyT(toBt(rot), toBt(pos));
  const btTransform inv = bodyT.inverse();

  for (int s = 0; s < static_cast<int>(colliders.size()); ++s) {
    ColliderRec* r = colliders[s].get();
    if (r && r->body == slot && !r->builtTrigger && !r->dirty && r->shape) b.children.push_back(s);
  }
  std::sort(b.children.begin(), b.children.end(),
            [&](int x, int y) { return colliders[x]->id < colliders[y]->id; });
  b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
  b.group = 0;
  b.mask = 0;
  int kept = 0;
  for (int s : b.children) {
    ColliderRec& r = *colliders[s];
    if (!rb.isKinematic_ && r.built.kind == ColliderShape::Kind::Mesh) {
      if (!r.warnedMesh) {
        r.warnedMesh = true;
        spdlog::warn(
            "MeshCollider on object '{}' belongs to a moving Rigidbody; mesh colliders are static only, so "
            "it "
            "is left out (use a box, sphere or capsule, or make the body kinematic)",
            r.collider->object().name());
      }
      continue;
    }
    const SceneObject& at = r.collider->object();
    r.seen = at.transformVersion();
    btTransform childT;
    if (!placement(*r.collider, childT)) {
      b.waiting.push_back(s);  // checkParts brings it in once its place is a number again
      if (!r.warnedNaN) {
        r.warnedNaN = true;
        spdlog::error(
            "{} on object '{}': the object's position or rotation is not a number; it is left out of the "
            "Rigidbody of '{}' until it is",
            r.collider->typeName(), at.name(), obj.name());
      }
      continue;
    }
    r.warnedNaN = false;
    b.compound->addChildShape(inv * childT, r.shape.get());
    b.children[kept++] = s;
    b.group |= groupOf(r.builtLayer);
    b.mask |= maskOf(r.builtLayer);
  }
  b.children.resize(kept);
  for (int i = 0; i < kept; ++i) colliders[b.children[i]]->child = i;

  float mass = rb.mass_;
  if (!(mass > 0) || !std::isfinite(mass)) {
    if (!b.warnedMass) {
      b.warnedMass = true;
      spdlog::warn("Rigidbody on object '{}': mass = {} must be positive; using 1 kg", obj.name(), rb.mass_);
    }
    mass = 1;
  }
  // one shape at the body's origin (a fish, a ball) goes to Bullet as it is: pairs of plain
  // shapes take Bullet's quick paths (sphere-box, sphere-sphere) where a compound's children do not
  btCollisionShape* shape = b.compound.get();
  if (kept == 1) {
    const btTransform& local = b.compound->getChildTransform(0);
    if (local.getOrigin().length2() < 1e-12f && std::abs(local.getRotation().w()) > 1 - 1e-7f)
      shape = b.compound->getChildShape(0);
  }
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
  info.m_startWorldTransform = bodyT;
  b.rigid = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.rigid;
  if (rb.isKinematic_)
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  body.forceActivationState(DISABLE_DEACTIVATION);  // the player and fish move every step anyway
  body.setFlags(rb.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
  body.setAngularFactor(
      btVector3(rb.freezeRotation_.x ? 0 : 1, rb.freezeRotation_.y ? 0 : 1, rb.freezeRotation_.z ? 0 : 1));
  // Bullet damps by (1 - d)^dt; this d gives exp(-drag * t)
  body.setDamping(1 - std::exp(-std::max(0.0f, rb.drag_)), 1 - std::exp(-std::max(0.0f, rb.angularDrag_)));
  updateMass(b, rb.isKinematic_ ? 0.0f : mass);
  body.setUserIndex(-1);
  body.setUserIndex2(slot);
  body.setUserIndex3(slot + 1);
  dynamics.addRigidBody(&body, b.group, b.mask);
  if (!rb.useGravity_) body.setGravity(btVector3(0, 0, 0));
  if (!rb.isKinematic_) {
    body.setLinearVelocity(toBt(rb.velocity_));
    body.setAngularVelocity(b.spin * body.getAngularFactor());
  }
  rb.velocitySet_ = false;
  rb.settingsEdited_ = false;
  b.kinematic = rb.isKinematic_;
  b.gravity = rb.useGravity_;
  b.mass = rb.mass_;
  b.drag = rb.drag_;
  b.angularDrag = rb.angularDrag_;
  b.freeze = rb.freezeRotation_;
  b.seen = obj.transformVersion();
  b.lastPos = pos;
}

void PhysicsWorld::Impl::updateMass(BodyRec& b, float mass) {
  btRigidBody& body = *b.rigid;
  b.ccdDistance = 0;
  if (!(mass > 0)) return;  // kinematic: built with no mass
  btVector3 inertia(0, 0, 0);
  if (!b.children.empty()) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  if (b.children.empty()) return;
  // Bullet sweeps only single convex bodies, so fast compound bodies are swept in syncOut
  btVector3 lo, hi;
  b.compound->getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 h = (hi - lo) * 0.5f;
  b.ccdDistance = std::max(0.001f, std::min({h.x(), h.y(), h.z()})) * 0.5f;
}

// A body's parts follow their objects like scenery does. Moving bodies are common, so a part on the
// body's own object costs one scale comparison (its place in the body is `center`, an edit that
// noticeEdits sees); a part on an object below is re-placed in the compound only when it moved
// within the body. A rescaled part (rare) is marked for a new shape, which rebuilds the body.
void PhysicsWorld::Impl::checkParts(BodyRec& b) {
  const SceneObject& bodyObj = b.rb->object();
  bool bodyPlaced = false, moved = false;
  btTransform inv;
  for (size_t i = 0; i < b.children.size(); ++i) {
    ColliderRec& r = *colliders[b.children[i]];
    const SceneObject& o = r.collider->object();
    const uint64_t v = o.transformVersion();
    if (v == r.seen) continue;
    if (glm::abs(o.lossyScale()) != r.builtScale) {
      markRebuild(r);  // the collider loop of this sync builds it and takes the body down
      continue;
    }
    r.seen = v;
    if (&o == &bodyObj) continue;
    btTransform childT;
    if (!placement(*r.collider, childT)) continue;  // keeps its last place
    if (!bodyPlaced) {
      const Vec3 p = bodyObj.position();
      const Quat q = bodyObj.rotation();
      if (!finite(p) || !finite(q)) return;  // syncBodyIn reports it
      inv = btTransform(toBt(q), toBt(p)).inverse();
      bodyPlaced = true;
    }
    const btTransform local = inv * childT;
    const btTransform& was = b.compound->getChildTransform(static_cast<int>(i));
    // a body moving about the sea changes the product by rounding only
    if ((local.getOrigin() - was.getOrigin()).length2() < 1e-8f &&
        std::abs(local.getRotation().dot(was.getRotation())) > 1 - 1e-7f)
      continue;
    if (b.rigid->getCollisionShape() != b.compound.get()) {
      b.dirty = true;  // the lone part left the body's origin: it goes into the compound now
      return;
    }
    b.compound->updateChildTransform(static_cast<int>(i), local, false);
    moved = true;
  }
  for (int s : b.waiting) {
    btTransform t;
    if (colliders[s] && placement(*colliders[s]->collider, t)) b.dirty = true;
  }
  if (!moved) return;
  b.compound->recalculateLocalAabb();
  if (b.rigid->getInvMass() > 0) updateMass(b, 1 / b.rigid->getInvMass());
  dynamics.updateSingleAabb(b.rigid.get());
}

void PhysicsWorld::Impl::applySettings(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.rigid;
  rb.settingsEdited_ = false;
  if (rb.useGravity_ != b.gravity) {
    b.gravity = rb.useGravity_;
    body.setFlags(rb.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity_ ? toBt(settings.gravity) : btVector3(0, 0, 0));
  }
  if (rb.drag_ != b.drag || rb.angularDrag_ != b.angularDrag) {
    b.drag = rb.drag_;
    b.angularDrag = rb.angularDrag_;
    body.setDamping(1 - std::exp(-std::max(0.0f, rb.drag_)), 1 - std::exp(-std::max(0.0f, rb.angularDrag_)));
  }
  if (!(rb.freezeRotation_ == b.freeze)) {
    b.freeze = rb.freezeRotation_;
    body.setAngularFactor(btVector3(b.freeze.x ? 0 : 1, b.freeze.y ? 0 : 1, b.freeze.z ? 0 : 1));
    if (b.freeze.any()) body.setAngularVelocity(btVector3(0, 0, 0));
  }
}

// A body nothing touched since its last visit: the visit would change nothing, so it is skipped.
// Game code tells of an edit through the setters and moves; a kinematic body is visited until it
// has reported a standing step (its velocity is read from its motion), a dynamic one until the
// step leaves it where the visit found it.
bool PhysicsWorld::Impl::bodyUntouched(const BodyRec& b, bool stepping) const {
  const Rigidbody& rb = *b.rb;
  if (rb.settingsEdited_ || rb.hasMove_ || rb.hasTurn_ || rb.hasTeleport_ || rb.velocitySet_) return false;
  if (rb.object().transformVersion() != b.seen) return false;
  if (!stepping) return true;  // between steps a visit reads only edits and moves
  const btTransform& t = b.rigid->getWorldTransform();
  if (b.kinematic) return rb.velocity_ == Vec3(0) && toVec(t.getOrigin()) == b.lastPos;
  return t == b.before;
}

void PhysicsWorld::Impl::syncBodyIn(BodyRec& b, bool stepping, float step) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.rigid;
  SceneObject& obj = rb.object();

  // settings edited by game code (the setters say so; kind and mass rebuild the body in syncIn)
  if (rb.settingsEdited_) applySettings(b);

  if (rb.isKinematic_) {
    if (rb.hasMove_ || rb.hasTeleport_) obj.setPosition(rb.move_);
    if (rb.hasTurn_) obj.setRotation(rb.turn_);
    rb.hasMove_ = rb.hasTeleport_ = rb.hasTurn_ = false;
    const uint64_t v = obj.transformVersion();
    if (v != b.seen) {
      const Vec3 p = obj.position();
      const Quat q = obj.rotation();
      if (finite(p) && finite(q)) {
        body.setWorldTransform(btTransform(toBt(q), toBt(p)));  // awake: the step updates its box
        b.seen = v;
      } else if (!b.warnedNaN) {
        b.warnedNaN = true;
        spdlog::error(
            "Rigidbody on object '{}': position or rotation is not a number; the body stays where it was",
            obj.name());
      }
    }
    if (stepping) {
      const Vec3 p = toVec(body.getWorldTransform().getOrigin());
      rb.velocity_ = step > 0 ? (p - b.lastPos) / step : Vec3(0);
      b.lastPos = p;
    }
    return;
  }

  if (!stepping) return;  // a dynamic body moves only with the step
  btTransform t = body.getWorldTransform();
  const uint64_t v = obj.transformVersion();
  const bool objectMoved = v != b.seen;
  Vec3 target = toVec(t.getOrigin());
  bool sweep = false, place = false;
  if (rb.hasTeleport_) {
    target = rb.move_;
    place = true;
  } else if (rb.hasMove_) {
    target = rb.move_;
    sweep = true;
  } else if (objectMoved) {
    target = obj.position();
    sweep = glm::length(target - toVec(t.getOrigin())) <= Rigidbody::kSweepLimit;
    place = !sweep;
  }
  Quat rot = toQuat(t.getRotation());
  const bool turned = rb.hasTurn_;
  if (turned)
    rot = rb.turn_;
  else if (objectMoved)
    rot = obj.rotation();
  rb.hasMove_ = rb.hasTeleport_ = rb.hasTurn_ = false;
  if (!finite(target) || !finite(rot)) {
    if (!b.warnedNaN) {
      b.warnedNaN = true;
      spdlog::error("Rigidbody on object '{}': position or rotation is not a number; the body keeps its own",
                    obj.name());
    }
  } else {
    b.warnedNaN = false;
    t.setRotation(toBt(rot));
    if (sweep)
      t.setOrigin(slideMove(b, t, toBt(target) - t.getOrigin()));
    else if (place)
      t.setOrigin(toBt(target));
    if (sweep || place || objectMoved || turned) {
      body.setWorldTransform(t);
      body.setInterpolationWorldTransform(t);
      dynamics.updateSingleAabb(&body);
      // the object (and the triggers under it) takes the swept place at once
      obj.setPositionAndRotation(toVec(t.getOrigin()), toQuat(t.getRotation()));
      b.seen = obj.transformVersion();
    }
  }
  if (rb.velocitySet_) {
    body.setLinearVelocity(toBt(rb.velocity_));
    rb.velocitySet_ = false;
  }
  b.before = body.getWorldTransform();
}

void PhysicsWorld::Impl::syncOut() {
  for (auto& bp : bodies) {
    if (!bp || !bp->rigid || bp->kinematic) continue;
    BodyRec& b = *bp;
    btTransform t = b.rigid->getWorldTransform();
    const btVector3 moved = t.getOrigin() - b.before.getOrigin();
    if (b.ccdDistance > 0 && moved.length2() > b.ccdDistance * b.ccdDistance) {
      // fast enough to pass through something thin within one step: sweep the step
      btVector3 v = b.rigid->getLinearVelocity();
      t.setOrigin(slideMove(b, btTransform(t.getBasis(), b.before.getOrigin()), moved, &v));
      b.rigid->setWorldTransform(t);
      b.rigid->setInterpolationWorldTransform(t);
      b.rigid->setLinearVelocity(v);
      dynamics.updateSingleAabb(b.rigid.get());
    }
    SceneObject& obj = b.rb->object();
    obj.setPositionAndRotation(toVec(t.getOrigin()), toQuat(t.getRotation()));
    b.seen = obj.transformVersion();
    b.rb->velocity_ = toVec(b.rigid->getLinearVelocity());
  }
}

}  // namespace tp
