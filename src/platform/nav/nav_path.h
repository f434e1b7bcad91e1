#pragma once
// A path on the nav mesh as game code sees it: the corner points an agent walks through and how
// far the answer got. The NavMesh fills it; the caller owns it and may reuse it between queries.

#include <vector>

#include "platform/scene/math.h"

namespace tp {

enum class NavPathStatus {
  Complete,  ///< the corners end at the target (snapped onto the mesh)
  Partial,   ///< the target cannot be reached: the corners end at the nearest reachable point
  Invalid,   ///< no mesh near the start (or no mesh at all): no corners
};

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;  ///< world metres; the first is the start snapped onto the mesh

  void clear() {
    status = NavPathStatus::Invalid;
    corners.clear();
  }
  /// Metres along the corners.
  float length() const;
};

/// A line segment of the debug view, world metres.
struct NavLine {
  Vec3 a{0};
  Vec3 b{0};
};

}  // namespace tp
