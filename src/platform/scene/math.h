#pragma once
// The engine's maths vocabulary: glm vectors and quaternions under the names the game uses.
// Positions are metres, angles in the authored data are degrees; rotations are applied Z, then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tp {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A rotation from Euler angles in degrees, applied Z first, then X, then Y.
Quat quatFromEuler(const Vec3& degrees);
/// The Euler angles in degrees (each in [0, 360)) that quatFromEuler turns back into `q`.
Vec3 eulerFromQuat(const Quat& q);
/// The rotation that looks along `forward` (+Z) with `up` as near as possible to +Y.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

/// Turns unit vector `from` towards unit vector `to` by the fraction t (clamped to 0..1) of the angle
/// between them, keeping unit length; opposite vectors turn about the vertical. A zero `from` or
/// `to` gives the other one (nothing to turn from or towards).
Vec3 slerpUnit(const Vec3& from, const Vec3& to, float t);
/// Normalised interpolation from `from` towards `to` by t (clamped to 0..1), the short way round.
Quat nlerpShortWay(const Quat& from, const Quat& to, float t);

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

}  // namespace tp
