#pragma once
// Path_QuadCurved: a chain of cubic Bézier segments through authored way-points. Each way-point's
// forward axis and depth scale (the z of its local scale) place its two handles: the forward hint
// P + F·s leaves it, the back hint P − F·s arrives at it. Segment i runs from way-point i to i + 1
// with the control points (P[i], forward hint of i, back hint of i + 1, P[i + 1]).
//
// SegmentsLength is authored: entry i is the distance from the start to way-point i + 1. A distance
// maps to the first segment whose end lies beyond it, as the fraction of that segment's length
// (not arc length, so the pace along a bent segment follows its handles). A segment whose handles
// both line up with it is straight and is interpolated linearly; that is decided once each time
// the segment changes. A distance at or past the last entry stands at the last way-point; zero-long
// segments are stepped over; a segment with a missing way-point stands at its other end (or at the
// path's own position when both are gone).

#include <vector>

#include "platform/scene/handle.h"
#include "sea/path.h"

namespace tp {

class Path_QuadCurved : public Path {
 public:
  std::vector<Ref<SceneObject>> Points;  ///< way-points in travel order, at least two
  std::vector<float> SegmentsLength;     ///< cumulative metres at the end of each segment, rising

  static void describe(Schema<Path_QuadCurved>& s) {
    describePath(s);
    s.field("Points", &Path_QuadCurved::Points)
        .field("SegmentsLength", &Path_QuadCurved::SegmentsLength)
        .min(0);
  }

  Vec3 GetPoint(float Length) override;

  /// The straightness test passes when both handles of a segment point along it within this cosine
  /// (about 8 degrees).
  static constexpr float kStraight = 0.99f;

  static Vec3 ForwardHint(const SceneObject& point);
  static Vec3 BackHint(const SceneObject& point);
  /// Quadratic Bézier by repeated interpolation, t clamped to 0..1.
  static Vec3 TriLerp(const Vec3& P1, const Vec3& P2, const Vec3& P3, float t);
  /// Cubic Bézier by repeated interpolation, t clamped to 0..1.
  static Vec3 QuadLerp(const Vec3& P1, const Vec3& P2, const Vec3& P3, const Vec3& P4, float t);

  /// Whether the segment last chosen is interpolated linearly (for tests and debugging).
  bool IsLinear() const { return IsLinear_; }

 private:
  int segmentCount() const;
  void selectSegment(int i, const SceneObject& from, const SceneObject& to);
  bool IsLinear_ = false;
  int PreSelectedIndex = -1;
};

}  // namespace tp
