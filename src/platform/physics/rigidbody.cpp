/*
 * Collects what game code asks of a body between physics steps. Settings setters raise one shared
 * flag, settingsEdited_, while velocity, move, turn and teleport requests each raise their own,
 * and PhysicsWorld reaches these fields as a friend. A move and a teleport share the single target
 * move_, so the later call replaces the earlier one. The body joins the physics world in onEnable
 * and leaves it in onDisable.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>
#include <cstring>

#include <spdlog/spdlog.h>

#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace tp {
namespace {

bool finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// True means the caller must drop the value. Callers ask before touching any field, so one bad
// component leaves the whole earlier request in place.
bool reject(const Rigidbody& rb, const char* what, const Vec3& v) {
  if (finite(v)) return false;
  spdlog::error("Rigidbody on object '{}': {} ({}, {}, {}) is not finite; ignored", rb.object().name(), what,
                v.x, v.y, v.z);
  return true;
}

// A float setting counts as changed bit for bit: a NaN written twice is one edit, -0 after 0 is one.
bool setSetting(float& field, float value) {
  if (std::memcmp(&field, &value, sizeof(float)) == 0) return false;
  field = value;
  return true;
}

}  // namespace

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  settingsEdited_ = true;
}

void Rigidbody::setUseGravity(bool gravity) {
  if (gravity == useGravity_) return;
  useGravity_ = gravity;
  settingsEdited_ = true;
}

void Rigidbody::setMass(float kg) {
  if (setSetting(mass_, kg)) settingsEdited_ = true;
}

void Rigidbody::setDrag(float perSecond) {
  if (setSetting(drag_, perSecond)) settingsEdited_ = true;
}

void Rigidbody::setAngularDrag(float perSecond) {
  if (setSetting(angularDrag_, perSecond)) settingsEdited_ = true;
}

void Rigidbody::setFreezeRotation(FreezeAxes axes) {
  if (axes == freezeRotation_) return;
  freezeRotation_ = axes;
  settingsEdited_ = true;
}

void Rigidbody::setVelocity(const Vec3& v) {
  if (reject(*this, "velocity", v)) return;
  velocity_ = v;
  velocitySet_ = true;
}

// Builds on the stored velocity, so calls add up: (1, 0, 0) plus (0, 5, 0) gives (1, 5, 0). A
// later setVelocity replaces the sum.
void Rigidbody::addVelocityChange(const Vec3& dv) {
  if (reject(*this, "velocity change", dv)) return;
  velocity_ += dv;
  velocitySet_ = true;
}

void Rigidbody::movePosition(const Vec3& p) {
  if (reject(*this, "movePosition", p)) return;
  move_ = p;
  hasMove_ = true;
  hasTeleport_ = false;
}

void Rigidbody::moveRotation(const Quat& q) {
  turn_ = glm::normalize(q);
  hasTurn_ = true;
}

void Rigidbody::teleport(const Vec3& p) {
  if (reject(*this, "teleport", p)) return;
  move_ = p;
  hasTeleport_ = true;
  hasMove_ = false;
  // The object moves now, without waiting for a step, so code reading its position straight
  // afterwards already sees p.
  object().setPosition(p);
}

// A pending target wins over the object's place: after movePosition to x = 3 from x = 0 this
// returns 3, though the object itself has not moved yet.
Vec3 Rigidbody::position() const {
  return hasMove_ || hasTeleport_ ? move_ : object().position();
}

void Rigidbody::onEnable() {
  system_ = PhysicsWorld::of(world());
  if (system_) system_->addBody(*this);
}

void Rigidbody::onDisable() {
  if (system_) system_->removeBody(*this);
}

}  // namespace tp
