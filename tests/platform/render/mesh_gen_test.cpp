#include "platform/render/mesh_gen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace tp {
namespace {

// Unit normals, indices in range, triangles facing the way their normals point, inside the unit
// cube; a closed shape has every edge shared by exactly two triangles.
void expectWellFormed(const MeshData& m, bool closed) {
  ASSERT_FALSE(m.vertices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (const auto& v : m.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(v.position[a]), 0.5f + 0.02f);
  }
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    for (int k = 0; k < 3; ++k) ASSERT_LT(m.indices[i + k], m.vertices.size());
    const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
               &c = m.vertices[m.indices[i + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::length(face) > 1e-7f) {
      EXPECT_GE(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
    }
  }
  if (!closed) return;
  std::map<std::pair<uint16_t, uint16_t>, int> edges;
  for (size_t i = 0; i < m.indices.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      uint16_t x = m.indices[i + k], y = m.indices[i + (k + 1) % 3];
      edges[{std::min(x, y), std::max(x, y)}]++;
    }
  for (auto& [e, n] : edges) EXPECT_EQ(n, 2) << "edge " << e.first << "-" << e.second;
}

// Every kind at every level of detail is well formed, and no level has more triangles than the
// finer one before it.
TEST(MeshGen, EveryKindIsWellFormedAtEveryLevel) {
  for (const auto& [name, kind] : EnumNames<MeshKind>::entries()) {
    const bool closed = kind == MeshKind::Sphere || kind == MeshKind::Ring || kind == MeshKind::Capsule;
    size_t finer = SIZE_MAX;
    for (int lod = 0; lod < kLodCount; ++lod) {
      SCOPED_TRACE(name + " at level " + std::to_string(lod));
      const MeshData m = makeMesh(kind, lod);
      expectWellFormed(m, closed);
      EXPECT_LE(m.indices.size(), finer);
      finer = m.indices.size();
    }
  }
}

}  // namespace
}  // namespace tp
