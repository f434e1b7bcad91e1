/*
 * Turns a mesh collider's fields into a flat list of triangle corners, three per triangle, which
 * shape() hands on by pointer together with a version number. The list is built lazily:
 * triangles() compares the fields with a snapshot from the last build and calls rebuild() only
 * when they differ. A known shape name generates the triangles; otherwise they are copied from
 * vertices and indices, and faulty ones are logged and left out.
 */
#include "platform/physics/mesh_collider.h"

#include <spdlog/spdlog.h>

namespace tp {
namespace {

// Splits the quad along its a-c diagonal into abc and acd. The corners must run counter-clockwise
// seen from the front, or both triangles face the wrong way.
void addQuad(std::vector<Vec3>& t, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  t.insert(t.end(), {a, b, c, a, c, d});
}

// h holds half extents: with h = (1, 2, 3), p(-1, 1, 1) is the corner (-1, 2, 3).
void generateBox(std::vector<Vec3>& t, Vec3 h) {
  const auto p = [&](float x, float y, float z) { return Vec3(x * h.x, y * h.y, z * h.z); };
  addQuad(t, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));      // top
  addQuad(t, p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1));  // bottom
  addQuad(t, p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1));      // +z
  addQuad(t, p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1));  // -z
  addQuad(t, p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1));      // +x
  addQuad(t, p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1));  // -x
}

}  // namespace

const std::vector<Vec3>& MeshCollider::triangles() const {
  // Only the counts of vertices and indices are compared, not their contents, so a vertex moved in
  // place goes unnoticed until markChanged() raises changes_.
  if (!built_ || builtChanges_ != changes_ || builtVertexCount_ != vertices.size() ||
      builtIndexCount_ != indices.size() || builtShapeName_ != shapeName || builtSize_ != size)
    rebuild();
  return tris_;
}

void MeshCollider::rebuild() const {
  // The snapshot is taken before any early return, so faulty fields are reported once per change
  // and not on every call of triangles().
  built_ = true;
  builtChanges_ = changes_;
  builtVertexCount_ = vertices.size();
  builtIndexCount_ = indices.size();
  builtShapeName_ = shapeName;
  builtSize_ = size;
  // The address of tris_ stays the same across rebuilds, so the version is what tells a new mesh
  // from the old one.
  ++version_;
  tris_.clear();
  const std::string& name = object().name();
  if (shapeName == "plane") {
    const float hx = positive(size.x, "size.x") * 0.5f, hz = positive(size.z, "size.z") * 0.5f;
    addQuad(tris_, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz});
    return;
  }
  if (shapeName == "box") {
    generateBox(
        tris_,
        Vec3(positive(size.x, "size.x"), positive(size.y, "size.y"), positive(size.z, "size.z")) * 0.5f);
    return;
  }
  if (!shapeName.empty())
    spdlog::error(
        "MeshCollider on object '{}': shape \"{}\" is unknown; use \"plane\", \"box\" or vertices and "
        "indices",
        name, shapeName);
  if (indices.size() % 3 != 0)
    spdlog::error(
        "MeshCollider on object '{}': {} indices is not a whole number of triangles; the last {} are dropped",
        name, indices.size(), indices.size() % 3);
  size_t bad = 0;
  // With 7 indices the loop runs at i = 0 and 3 and stops at 6, so the odd index is never read.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    const int n = static_cast<int>(vertices.size());
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      ++bad;
      continue;
    }
    tris_.insert(tris_.end(), {vertices[a], vertices[b], vertices[c]});
  }
  if (bad)
    spdlog::error("MeshCollider on object '{}': {} triangles name vertices outside 0..{}; they are left out",
                  name, bad, vertices.size() ? vertices.size() - 1 : 0);
  if (tris_.empty() && shapeName.empty())
    spdlog::warn(
        "MeshCollider on object '{}': no triangles (give vertices and indices, or shape \"plane\"/\"box\")",
        name);
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.triangles = &triangles();
  s.meshVersion = version_;
  return s;
}

}  // namespace tp
