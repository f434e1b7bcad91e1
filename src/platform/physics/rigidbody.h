#pragma once
// Rigidbody: makes its object (and the colliders on it and below it) a moving body. For a dynamic
// body the physics world owns the position: after each step the object reads it. Game code may
// still move the object directly: a move of up to `kSweepLimit` metres since the last step is swept
// against solid colliders and slides along them (walking into a wall), a longer one is a teleport.
// A kinematic body follows its object and pushes dynamic bodies out of the way.
// A Rigidbody below another one is treated as part of the outer body (with a message).
// Settings change through their setters, which tell the physics world; a body that nothing moved
// or edited since the last step is not looked at.

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class PhysicsWorld;

/// Rotation axes the solver may not turn the body about. Written as true/false or [x, y, z].
struct FreezeAxes {
  bool x = false, y = false, z = false;
  bool any() const { return x || y || z; }
  bool operator==(const FreezeAxes&) const = default;
};

class Rigidbody : public Component {
 public:
  static constexpr float kSweepLimit = 2.0f;  ///< metres; longer direct moves are teleports

  static void describe(Schema<Rigidbody>& s) {
    s.field("isKinematic", &Rigidbody::isKinematic_);
    s.field("useGravity", &Rigidbody::useGravity_);
    s.field("mass", &Rigidbody::mass_);
    s.field("drag", &Rigidbody::drag_);
    s.field("angularDrag", &Rigidbody::angularDrag_);
    s.custom("freezeRotation", [](Rigidbody& rb, const Json& j, LoadContext& ctx) {
      if (j.is_boolean()) {
        rb.setFreezeRotation(j.get<bool>());
        return;
      }
      if (!j.is_array() || j.size() != 3 || !j[0].is_boolean() || !j[1].is_boolean() || !j[2].is_boolean())
        ctx.expected("true, false or [x, y, z] of true/false", j);
      rb.setFreezeRotation(FreezeAxes{j[0].get<bool>(), j[1].get<bool>(), j[2].get<bool>()});
    });
    s.custom("velocity", [](Rigidbody& rb, const Json& j, LoadContext& ctx) {
      Vec3 v;
      readJson(j, v, ctx);
      rb.setVelocity(v);
    });
  }

  // Settings: each setter tells the physics world only when the value changes, so a body whose
  // settings stay put costs nothing per step.
  bool isKinematic() const { return isKinematic_; }  ///< moved by game code only; default false
  void setKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }  ///< default true
  void setUseGravity(bool gravity);
  float mass() const { return mass_; }  ///< kg, > 0; default 1
  void setMass(float kg);
  float drag() const { return drag_; }  ///< 1/s: velocity decays as exp(-drag * t); default 0
  void setDrag(float perSecond);
  float angularDrag() const { return angularDrag_; }  ///< 1/s, the same for spin; default 0.05
  void setAngularDrag(float perSecond);
  FreezeAxes freezeRotation() const { return freezeRotation_; }  ///< default none frozen
  void setFreezeRotation(FreezeAxes axes);
  void setFreezeRotation(bool all) { setFreezeRotation(FreezeAxes{all, all, all}); }

  /// Metres per second, as of the last step (or as last set).
  Vec3 velocity() const { return velocity_; }
  void setVelocity(const Vec3& v);
  /// Adds to the velocity at once, whatever the mass (a jump).
  void addVelocityChange(const Vec3& dv);
  /// Moves the body to `p` during the next step: swept and sliding for a dynamic body (any
  /// distance), followed exactly by a kinematic one.
  void movePosition(const Vec3& p);
  void moveRotation(const Quat& q);
  /// Puts the body at `p` at once, with no sweep (respawn, placement).
  void teleport(const Vec3& p);
  Vec3 position() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  FreezeAxes freezeRotation_;
  bool settingsEdited_ = false;  // a setting changed since the physics world last took them in
  PhysicsWorld* system_ = nullptr;
  int slot_ = -1;
  Vec3 velocity_{0};
  bool velocitySet_ = false;  // game code changed the velocity since the last step
  bool hasMove_ = false, hasTurn_ = false, hasTeleport_ = false;
  Vec3 move_{0};
  Quat turn_{1, 0, 0, 0};
};

}  // namespace tp
