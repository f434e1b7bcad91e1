#pragma once
// Collider: the shape of an object for the physics world (box, sphere, capsule or static mesh).
// The object owns the truth about where a collider is: the physics world reads the object's
// transform (plus `center`) before each step, for the objects that moved since the last one (they
// tell it so). The shape's fields are set through setters, which tell the physics world too. A collider on an
// object with a Rigidbody, or under one, belongs to that body; otherwise it is static scenery that may still
// be moved by game code. While disabled, or while its object is inactive, a collider takes part in nothing.

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class PhysicsWorld;
class Rigidbody;
class Collider;

/// An axis-aligned box in world space (metres).
struct Bounds {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  bool contains(const Vec3& p) const {
    return glm::all(glm::lessThanEqual(min, p)) && glm::all(glm::lessThanEqual(p, max));
  }
};

/// What a ray cast found.
struct RaycastHit {
  Vec3 point{0};         ///< world position of the hit
  Vec3 normal{0, 1, 0};  ///< surface normal at the hit, unit length
  float distance = 0;    ///< metres from the ray origin
  Collider* collider = nullptr;
};

/// The shape a collider describes, in its object's local units (before the object's scale).
struct ColliderShape {
  enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vec3 size{1};                                  ///< Box: full edge lengths
  float radius = 0.5f;                           ///< Sphere, Capsule
  float height = 2;                              ///< Capsule: total height, caps included
  int axis = 1;                                  ///< Capsule: 0 = X, 1 = Y, 2 = Z
  const std::vector<Vec3>* triangles = nullptr;  ///< Mesh: three corners per triangle
  uint64_t meshVersion = 0;                      ///< Mesh: bumped when the triangles change
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  /// The largest size, radius or height a file may give a collider, metres (0 is made a tiny size).
  static constexpr double kMaxColliderSize = 10000;
  Collider();

  /// Reports overlaps instead of colliding; default false.
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger) { set(isTrigger_, trigger); }
  /// Metres, in the object's local space; default origin.
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& c) { set(center_, c); }
  bool navWalkable = false;  ///< the navigation mesh treats its top surfaces as ground
  bool navObstacle = false;  ///< the navigation mesh cuts it out

  /// Stable for the collider's life and increasing in creation order: reports are sorted by it.
  uint64_t id() const { return id_; }
  int layer() const;
  const std::string& tag() const;
  bool compareTag(std::string_view t) const;

  /// The rigid body this collider moves with (on its object or the nearest one above), or null.
  Rigidbody* attachedRigidbody() const;

  /// `center` as used: one that is not finite counts as the object's origin (the physics world
  /// says so once).
  Vec3 usedCenter() const {
    return std::isfinite(center_.x) && std::isfinite(center_.y) && std::isfinite(center_.z) ? center_
                                                                                            : Vec3(0);
  }
  /// The shape in local units, sizes already made valid.
  virtual ColliderShape shape() const = 0;

  /// World-space box around the collider.
  Bounds bounds() const;
  /// The point of the collider nearest to `p` (p itself when inside). Meshes answer with their bounds.
  Vec3 closestPoint(const Vec3& p) const;
  /// A ray against this collider alone (triggers too); false without a physics world.
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const;
  /// Appends world-space triangles, three corners each: a mesh gives its triangles, the other
  /// shapes the oriented box around them. For the navigation mesh builder.
  void worldTriangles(std::vector<Vec3>& out) const;
  /// The oriented box around the shape: world matrix of its centre (scale included) and half sizes.
  void localBox(Mat4& toWorld, Vec3& halfExtents) const;

  void onEnable() override;
  void onDisable() override;

  /// Bumped whenever a solid collider marked navWalkable or navObstacle is switched on or off (in
  /// any world): the nav system polls it and rebuilds, as it does when a NavSurface comes or goes.
  /// Physics stays unaware of navigation; moving such a collider later still needs a rebuild.
  static uint64_t navGeometryVersion() { return navGeometryVersion_; }

  /// The authored fields every collider type shares.
  template <class T>
  static void describeCommon(Schema<T>& s) {
    s.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger_));
    s.field("center", static_cast<Vec3 T::*>(&Collider::center_));
    s.field("navWalkable", static_cast<bool T::*>(&Collider::navWalkable));
    s.field("navObstacle", static_cast<bool T::*>(&Collider::navObstacle));
  }

 protected:
  /// A size that must be positive: logs once naming the object and field, and returns a tiny one.
  float positive(float v, const char* field) const;
  /// Tells the physics world that the shape, centre or trigger flag changed: it is rebuilt at the
  /// next step.
  void changed();
  /// Sets a field of the shape; a new value is a change.
  template <class V>
  void set(V& field, const V& value) {
    if (field == value) return;
    field = value;
    changed();
  }

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vec3 center_{0};
  uint64_t id_;
  PhysicsWorld* system_ = nullptr;
  int slot_ = -1;                // index of the physics world's record while registered
  mutable bool warned_ = false;  // a bad size was reported already
  static inline uint64_t navGeometryVersion_ = 0;
  void noteNavGeometry() const {
    if ((navWalkable || navObstacle) && !isTrigger_) ++navGeometryVersion_;
  }
};

}  // namespace tp
