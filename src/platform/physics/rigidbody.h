#pragma once
// Rigidbody: makes its object (and the colliders on it and below it) a moving body. For a dynamic
// body the physics world owns the position: after each step the object reads it. Game code may
// still move the object directly: a move of up to `kSweepLimit` metres since the last step is swept
// against solid colliders and slides along them (walking into a wall), a longer one is a teleport.
// A kinematic body follows its object and pushes dynamic bodies out of the way.
// A Rigidbody below another one is treated as part of the outer body (with a message).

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

  bool isKinematic = false;   ///< moved by game code only; default false
  bool useGravity = true;     ///< default true
  float mass = 1;             ///< kg, > 0; default 1
  float drag = 0;             ///< 1/s: velocity decays as exp(-drag * t); default 0
  float angularDrag = 0.05f;  ///< 1/s, the same for spin; default 0.05
  FreezeAxes freezeRotation;  ///< default none frozen

  /// Metres per second, as of the last step (or as last set).
  Vec3 velocity() const { return velocity_; }
  void setVelocity(const Vec3& v);
  /// Adds to the velocity at once, whatever the mass (a jump).
  void addVelocityChange(const Vec3& dv);
  void setFreezeRotation(bool all) { freezeRotation = {all, all, all}; }

  /// Moves the body to `p` during the next step: swept and sliding for a dynamic body (any
  /// distance), followed exactly by a kinematic one.
  void movePosition(const Vec3& p);
  void moveRotation(const Quat& q);
  /// Puts the body at `p` at once, with no sweep (respawn, placement).
  void teleport(const Vec3& p);
  Vec3 position() const;

  void onEnable() override;
  void onDisable() override;
  static void describe(Schema<Rigidbody>& s) {
    s.field("isKinematic", &Rigidbody::isKinematic);
    s.field("useGravity", &Rigidbody::useGravity);
    s.field("mass", &Rigidbody::mass);
    s.field("drag", &Rigidbody::drag);
    s.field("angularDrag", &Rigidbody::angularDrag);
    s.custom("freezeRotation", [](Rigidbody& rb, const Json& j, LoadContext& ctx) {
      if (j.is_boolean()) {
        rb.setFreezeRotation(j.get<bool>());
        return;
      }
      if (!j.is_array() || j.size() != 3 || !j[0].is_boolean() || !j[1].is_boolean() || !j[2].is_boolean())
        ctx.expected("true, false or [x, y, z] of true/false", j);
      rb.freezeRotation = {j[0].get<bool>(), j[1].get<bool>(), j[2].get<bool>()};
    });
    s.custom("velocity", [](Rigidbody& rb, const Json& j, LoadContext& ctx) {
      Vec3 v;
      readJson(j, v, ctx);
      rb.setVelocity(v);
    });
  }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* system_ = nullptr;
  int slot_ = -1;
  Vec3 velocity_{0};
  bool velocitySet_ = false;  // game code changed the velocity since the last step
  bool hasMove_ = false, hasTurn_ = false, hasTeleport_ = false;
  Vec3 move_{0};
  Quat turn_{1, 0, 0, 0};
};

}  // namespace tp
