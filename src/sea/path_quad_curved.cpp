/*
 * Turns a travelled distance into a point on a chain of curves. GetPoint finds the segment and the
 * fraction t within it, selectSegment decides whether that segment counts as straight, and the
 * point then comes from a plain mix or from QuadLerp. The straightness result is kept between
 * calls, so it belongs to the segment chosen last.
 */
#include "sea/path_quad_curved.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace tp {
namespace {

// A way-point with zero depth scale has no handle direction; the zero vector makes the dot
// products 0, so its segment fails the straightness test and is curved.
Vec3 unitOrZero(const Vec3& v) {
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : Vec3(0);
}

}  // namespace

Vec3 Path_QuadCurved::ForwardHint(const SceneObject& point) {
  return point.position() + point.forward() * point.localScale().z;
}

Vec3 Path_QuadCurved::BackHint(const SceneObject& point) {
  return point.position() - point.forward() * point.localScale().z;
}

Vec3 Path_QuadCurved::TriLerp(const Vec3& P1, const Vec3& P2, const Vec3& P3, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return glm::mix(glm::mix(P1, P2, t), glm::mix(P2, P3, t), t);
}

Vec3 Path_QuadCurved::QuadLerp(const Vec3& P1, const Vec3& P2, const Vec3& P3, const Vec3& P4, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return glm::mix(TriLerp(P1, P2, P3, t), TriLerp(P2, P3, P4, t), t);
}

int Path_QuadCurved::segmentCount() const {
  const int byPoints = static_cast<int>(Points.size()) - 1;
  // The smaller count keeps both SegmentsLength[i] and Points[i + 1] in range when the two lists
  // disagree.
  return std::max(0, std::min(byPoints, static_cast<int>(SegmentsLength.size())));
}

void Path_QuadCurved::selectSegment(int i, const SceneObject& from, const SceneObject& to) {
  // Handles moved while the same segment stays selected do not change its straightness until
  // another segment has been chosen.
  if (i == PreSelectedIndex) return;
  PreSelectedIndex = i;
  const Vec3 fwd = ForwardHint(from), back = BackHint(to);
  const Vec3 d1 = unitOrZero(fwd - from.position());
  const Vec3 d2 = unitOrZero(to.position() - back);
  const Vec3 d3 = unitOrZero(back - fwd);
  IsLinear_ = glm::dot(d1, d3) > kStraight && glm::dot(d1, d2) > kStraight;
}

Vec3 Path_QuadCurved::GetPoint(float Length) {
  const int n = segmentCount();
  if (n == 0) {
    // fewer than two way-points (or no lengths): stand on the one there is
    for (const Ref<SceneObject>& p : Points)
      if (p) return p->position();
    return object().position();
  }
  // the first segment ending beyond Length; at or past the end, the last one at its end
  int i = 0;
  while (i < n && !(Length < SegmentsLength[i])) ++i;
  float t = 1;
  if (i == n) {
    i = n - 1;
  } else {
    // Lengths are cumulative, so the start is the previous entry: with 10 and 25, a Length of 16
    // picks segment 1 and gives t = (16 - 10) / 15 = 0.4.
    const float a = i > 0 ? SegmentsLength[i - 1] : 0.0f;
    const float span = SegmentsLength[i] - a;
    t = span > 0 ? (Length - a) / span
                 : 1.0f;  // a segment chosen here is never zero-long, but lengths may fall
  }
  const SceneObject* from = Points[i].get();
  const SceneObject* to = Points[i + 1].get();
  if (!from || !to) {
    if (from) return from->position();
    if (to) return to->position();
    return object().position();
  }
  selectSegment(i, *from, *to);
  if (IsLinear_) return glm::mix(from->position(), to->position(), std::clamp(t, 0.0f, 1.0f));
  return QuadLerp(from->position(), ForwardHint(*from), BackHint(*to), to->position(), t);
}

}  // namespace tp
