#pragma once
// Path: one authored stretch of a route that objects follow at a steady pace (boats, birds, the
// ship's tour). A path maps a travelled distance, 0..PathLength metres, to a world position; the
// length is authored, not measured, so a follower's pace is exactly PathLength per traversal. Two
// shapes exist: a straight segment (Path_Line) and a chain of cubic Bézier segments shaped by
// way-points (Path_QuadCurved). PathManager holds a scene's paths in travel order and
// PathFollower walks them.

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Path : public Component {
 public:
  float PathLength = 0;  ///< metres; the distance that maps onto the whole path, >= 0

  /// The world position at `Length` metres along the path (held at its ends outside 0..PathLength).
  virtual Vec3 GetPoint(float Length) = 0;

  /// The authored fields every path shares (Path itself is abstract and not registered).
  template <class T>
  static void describePath(Schema<T>& s) {
    s.field("PathLength", static_cast<float T::*>(&Path::PathLength)).min(0);
  }
};

}  // namespace tp
