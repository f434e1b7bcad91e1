#pragma once
// What a nav mesh is built from, in world space: a soup of walkable-candidate triangles (steep ones
// are dropped by the slope limit) and obstacle prisms that cut holes into it. Scene code fills it
// through NavGeometrySource; the NavMesh only reads it, so it is the truth for one build.

#include <cstdint>
#include <vector>

#include "platform/scene/math.h"

namespace tp {

/// A vertical prism: a convex footprint in the XZ plane swept from minY to maxY (metres).
struct NavPrism {
  std::vector<Vec2> footprint;  ///< convex, either winding, x/z in metres; 3 points or more
  float minY = 0;
  float maxY = 0;
};

struct NavInputGeometry {
  std::vector<Vec3> vertices;     ///< world-space metres
  std::vector<uint32_t> indices;  ///< three per triangle, into vertices
  std::vector<NavPrism> obstacles;

  void clear();
  bool empty() const { return indices.empty(); }
  size_t triangleCount() const { return indices.size() / 3; }

  void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
  /// A quad a-b-c-d (in order around its edge) as two triangles.
  void addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
  /// A solid box (its 12 triangles): `center` and `size` in the local space of `toWorld`.
  /// Its top is walkable; its sides are too steep and its bottom faces down, so Recast drops them.
  void addBox(const Mat4& toWorld, const Vec3& center, const Vec3& size);
  /// A flat walkable rectangle: `size.x` by `size.z` around `center`, local to `toWorld`.
  void addPlane(const Mat4& toWorld, const Vec3& center, const Vec2& size);
  /// An obstacle box: the prism around its eight world-space corners (a rotated box keeps its full
  /// footprint, a tilted one gets the hull of its shadow).
  void addObstacleBox(const Mat4& toWorld, const Vec3& center, const Vec3& size);
  void addObstacle(NavPrism prism) { obstacles.push_back(std::move(prism)); }

  /// The world-space bounds of the walkable triangles and the obstacles; false when empty.
  bool bounds(Vec3& min, Vec3& max) const;
  /// A 64-bit hash of every number in the geometry: the key of the on-disk mesh cache.
  uint64_t hash() const;
};

/// The convex hull (counter-clockwise in x/z, no collinear points) of a point set.
std::vector<Vec2> convexHull(std::vector<Vec2> points);

}  // namespace tp
