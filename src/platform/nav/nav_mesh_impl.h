#pragma once
// The Detour side of NavMesh, for the nav module's own sources only (the crowd shares the mesh and
// the query). Game code never includes this header.

#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/nav_mesh.h"

namespace tp {

inline constexpr unsigned short kNavWalkFlag = 1;
inline constexpr int kNavMaxQueryNodes = 8192;
inline constexpr int kNavMaxPathPolys = 2048;
inline constexpr int kNavMaxCorners = 512;

struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  // Scratch for queries, sized once so queries allocate nothing.
  mutable std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kNavMaxPathPolys);
  mutable std::vector<float> corners = std::vector<float>(kNavMaxCorners * 3);

  Impl();
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  /// Takes over a freshly built or loaded dtNavMesh and makes its query.
  bool adopt(dtNavMesh* built);

  /// The polygon nearest `p` within `extents` (0 when none) and the point on it.
  dtPolyRef nearest(const Vec3& p, const Vec3& extents, Vec3& onMesh) const;
  /// Polygons from `startRef` toward `to` into `polys`; `end` is where the path ends (the target
  /// on the mesh, or the nearest reachable point when `partial`). False when there is no path.
  bool plan(dtPolyRef startRef, const Vec3& start, const Vec3& to, const Vec3& extents, int& npolys,
            Vec3& end, bool& partial) const;
};

inline const float* ptr(const Vec3& v) {
  return &v.x;
}
inline float* ptr(Vec3& v) {
  return &v.x;
}

}  // namespace tp
