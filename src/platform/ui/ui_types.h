#pragma once
// Small value types every widget shares: an axis-aligned rectangle in canvas units (origin
// bottom-left, like Input), the nine alignment positions, and the 2-D affine maps that carry a
// widget's own scale and rotation down to its children.

#include <string>
#include <utility>
#include <vector>

#include <glm/mat3x3.hpp>

#include "platform/scene/math.h"

namespace tp {

template <class E>
struct EnumNames;

struct UiRect {
  Vec2 min{0};  ///< bottom-left corner
  Vec2 max{0};  ///< top-right corner

  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  /// The point at normalised position `t` (0,0 bottom-left .. 1,1 top-right).
  Vec2 at(Vec2 t) const { return min + size() * t; }
};

/// Where content sits inside a rect; used by texts and layout groups.
enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
template <>
struct EnumNames<Alignment> {
  static const std::vector<std::pair<std::string, Alignment>>& entries();
};
/// The alignment as a normalised point: UpperLeft is (0,1), MiddleCenter (0.5,0.5), LowerRight (1,0).
Vec2 alignmentPoint(Alignment a);

/// Affine maps of the plane as 3x3 matrices acting on (x, y, 1).
using Affine2 = glm::mat3;
inline Vec2 apply(const Affine2& m, Vec2 p) {
  const glm::vec3 r = m * glm::vec3(p, 1.0f);
  return {r.x, r.y};
}
/// Scale and rotate (degrees, counter-clockwise) about `pivot`.
Affine2 scaleRotateAbout(Vec2 pivot, Vec2 scale, float degrees);

}  // namespace tp
