/*
 * Collects world-space triangles and obstacle prisms for a nav mesh build, and derives bounds and
 * a hash from them. Quads, boxes and planes all end up as triangles in one vertex and index list,
 * each shape indexing from the vertex count before it was added. An obstacle box is flattened
 * instead: its corners are dropped onto the xz plane, convexHull rings them, and the ring is
 * stored with the box's height span.
 */
#include "platform/nav/nav_input_geometry.h"
#include "platform/scene/math.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tp {

void NavInputGeometry::clear() {
  vertices.clear();
  indices.clear();
  obstacles.clear();
}

void NavInputGeometry::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavInputGeometry::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // Splits the quad along a-c. Both triangles follow the order a, b, c, d, so the caller's winding
  // decides which way they face.
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

namespace {

Vec3 corner(const Mat4& m, const Vec3& center, const Vec3& half, int i) {
  const Vec3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
  return Vec3(m * Vec4(center + s * half, 1.0f));
}

}  // namespace

void NavInputGeometry::addBox(const Mat4& toWorld, const Vec3& center, const Vec3& size) {
  const Vec3 half = size * 0.5f;
  Vec3 c[8];
  for (int i = 0; i < 8; ++i) c[i] = corner(toWorld, center, half, i);
  // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2. Faces wind so that Recast's
  // counter-clockwise-seen-from-above rule gives the top an upward normal.
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), c, c + 8);
  static constexpr uint32_t kFaces[6][4] = {
      {2, 6, 7, 3},  // top (+y)
      {0, 1, 5, 4},  // bottom (-y)
      {0, 2, 3, 1},  // -z
      {4, 5, 7, 6},  // +z
      {0, 4, 6, 2},  // -x
      {1, 3, 7, 5},  // +x
  };
  for (const auto& f : kFaces)
    indices.insert(indices.end(),
                   {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
}

void NavInputGeometry::addPlane(const Mat4& toWorld, const Vec3& center, const Vec2& size) {
  const float hx = size.x * 0.5f, hz = size.y * 0.5f;
  auto w = [&](float x, float z) { return Vec3(toWorld * Vec4(center + Vec3(x, 0, z), 1.0f)); };
  // Same order as a box's top face. For a size of 2 by 2, before toWorld, the edges (0, 0, 2) and
  // (2, 0, 2) from the first corner cross to (0, 4, 0), an upward normal.
  addQuad(w(-hx, -hz), w(-hx, hz), w(hx, hz), w(hx, -hz));
}

// The prism is upright and encloses the box, so a tilted box blocks more than it fills: a cube of
// side 2 turned 45 degrees about z gets a footprint of about 2.83 by 2 and a height of 2.83.
void NavInputGeometry::addObstacleBox(const Mat4& toWorld, const Vec3& center, const Vec3& size) {
  const Vec3 half = size * 0.5f;
  NavPrism p;
  p.minY = std::numeric_limits<float>::max();
  p.maxY = std::numeric_limits<float>::lowest();
  std::vector<Vec2> shadow;
  shadow.reserve(8);
  for (int i = 0; i < 8; ++i) {
    const Vec3 w = corner(toWorld, center, half, i);
    shadow.emplace_back(w.x, w.z);
    p.minY = std::min(p.minY, w.y);
    p.maxY = std::max(p.maxY, w.y);
  }
  p.footprint = convexHull(std::move(shadow));
  // A box without area seen from above, such as an unrotated one with zero width, leaves fewer
  // than three hull points and adds no obstacle.
  if (p.footprint.size() >= 3) obstacles.push_back(std::move(p));
}

bool NavInputGeometry::bounds(Vec3& min, Vec3& max) const {
  // Starts inverted so that the first point sets both ends. With no geometry the result is false
  // and min stays above max, so the outputs are usable only on true.
  min = Vec3(std::numeric_limits<float>::max());
  max = Vec3(std::numeric_limits<float>::lowest());
  bool any = false;
  for (uint32_t i : indices) {
    min = glm::min(min, vertices[i]);
    max = glm::max(max, vertices[i]);
    any = true;
  }
  for (const auto& o : obstacles)
    for (const Vec2& f : o.footprint) {
      min = glm::min(min, Vec3(f.x, o.minY, f.y));
      max = glm::max(max, Vec3(f.x, o.maxY, f.y));
      any = true;
    }
  return any;
}

namespace {

// FNV-1a over the raw bytes: stable across runs of the same build, which is all a cache key needs.
struct Fnv {
  uint64_t h = 1469598103934665603ULL;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
};

}  // namespace

uint64_t NavInputGeometry::hash() const {
  Fnv f;
  // Each list's length goes in ahead of its bytes, so moving a boundary between lists changes what
  // is hashed. The order of adding counts too: the same shapes added in another order give
  // different bytes.
  f.value(vertices.size());
  if (!vertices.empty()) f.bytes(vertices.data(), vertices.size() * sizeof(Vec3));
  f.value(indices.size());
  if (!indices.empty()) f.bytes(indices.data(), indices.size() * sizeof(uint32_t));
  f.value(obstacles.size());
  for (const auto& o : obstacles) {
    f.value(o.minY);
    f.value(o.maxY);
    f.value(o.footprint.size());
    f.bytes(o.footprint.data(), o.footprint.size() * sizeof(Vec2));
  }
  return f.h;
}

std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
  // Andrew's monotone chain.
  std::sort(pts.begin(), pts.end(),
            [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Needed for boxes: the top and bottom corners of an upright one share x and z, so 8 points can
  // shrink to 4.
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return pts;
  auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  // The first pass writes at most n points and the second at most n - 1, so 2n is enough room.
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  // Lower chain, left to right. A point that makes no clear left turn is popped, which also
  // removes points on a straight edge: with (0, 0), (1, 0), (2, 0) the cross product is 0 and (1,
  // 0) goes.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 1e-9f) --k;
    hull[k++] = pts[i];
  }
  // Upper chain, right to left. t keeps the pops from reaching into the finished lower chain.
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 1e-9f) --k;
    hull[k++] = pts[i - 1];
  }
  // The second pass ends by pushing the starting point again, so the last entry is dropped. A unit
  // square comes out as (0, 0), (1, 0), (1, 1), (0, 1).
  hull.resize(k - 1);
  return hull;
}

}  // namespace tp
