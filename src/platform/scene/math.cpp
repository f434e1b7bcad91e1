/*
 * Converts between Euler angles in degrees and quaternions, builds look rotations, and
 * interpolates directions and rotations. The functions share no state, but eulerFromQuat takes
 * apart the same Y * X * Z product that quatFromEuler puts together, so the order must change in
 * both or in neither.
 */
#include "platform/scene/math.h"

#include <algorithm>
#include <cmath>

namespace tp {

Quat quatFromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;  // z applied first, then x, then y
}

static float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative such as -1e-6 becomes exactly 360 in the addition above, so values this close
  // to a full turn fold to 0.
  if (d >= 360.0f - 1e-4f) d = 0;
  return d;
}

Vec3 eulerFromQuat(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  const Mat4 m = glm::mat4_cast(q);
  // For R = Ry * Rx * Rz: m[2][1] (row 1, column 2) = -sin(x).
  const float sx = -m[2][1];
  float x, y, z;
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // looking straight up or down: fold z into y
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    // With x at 90 degrees only y - z can be recovered: y = 30, z = 10 comes back as y = 20, z =
    // 0, the same rotation.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& up) {
  const float len = glm::length(forwardIn);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = forwardIn / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, 1), f);  // forward parallel to up
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Vec3 slerpUnit(const Vec3& from, const Vec3& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float lf = glm::length(from), lt = glm::length(to);
  if (lt < 1e-6f) return from;
  if (lf < 1e-6f) return to / lt;
  const Vec3 a = from / lf, b = to / lt;
  // Rounding can push the dot product past 1, where acos gives NaN.
  const float d = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  if (d > 0.9995f) return glm::normalize(a + (b - a) * t);
  Vec3 axis = glm::cross(a, b);
  if (glm::dot(axis, axis) < 1e-10f) axis = kUp;  // exactly opposite
  return glm::normalize(glm::angleAxis(std::acos(d) * t, glm::normalize(axis)) * a);
}

Quat nlerpShortWay(const Quat& from, const Quat& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // q and -q are the same rotation; flipping one takes the shorter arc.
  const Quat b = glm::dot(from, to) < 0 ? -to : to;
  return glm::normalize(from * (1.0f - t) + b * t);
}

}  // namespace tp
