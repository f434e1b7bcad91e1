/*
 * Holds the name table for alignments and the arithmetic behind alignment points and pivoted
 * transforms.
 */
#include "platform/ui/ui_types.h"

#include <cmath>

namespace tp {

const std::vector<std::pair<std::string, Alignment>>& EnumNames<Alignment>::entries() {
  static const std::vector<std::pair<std::string, Alignment>> e{
      {"UpperLeft", Alignment::UpperLeft},       {"UpperCenter", Alignment::UpperCenter},
      {"UpperRight", Alignment::UpperRight},     {"MiddleLeft", Alignment::MiddleLeft},
      {"MiddleCenter", Alignment::MiddleCenter}, {"MiddleRight", Alignment::MiddleRight},
      {"LowerLeft", Alignment::LowerLeft},       {"LowerCenter", Alignment::LowerCenter},
      {"LowerRight", Alignment::LowerRight}};
  return e;
}

Vec2 alignmentPoint(Alignment a) {
  // Relies on the enum's order, three columns by three rows from the top: LowerCenter is 7, so
  // column 1 gives x 0.5 and row 2 gives y 0.
  const int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

Affine2 scaleRotateAbout(Vec2 pivot, Vec2 scale, float degrees) {
  const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
  // column-major: translate(pivot) * rotate * scale * translate(-pivot)
  Affine2 m(1.0f);
  m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
  m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
  // Chosen so that the pivot maps to itself: scaling by 0.5 about (10, 10) needs a shift of (5,
  // 5).
  const Vec2 t = pivot - (Vec2(m[0]) * pivot.x + Vec2(m[1]) * pivot.y);
  m[2] = glm::vec3(t, 1);
  return m;
}

}  // namespace tp
