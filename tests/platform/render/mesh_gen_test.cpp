#include "platform/render/mesh_gen.h"

#include <gtest/gtest.h>

#include <map>

namespace tp {
namespace {

// Every generated mesh: unit normals, indices in range, triangles facing the way their normals
// point, inside the unit cube; closed shapes have every edge shared by exactly two triangles.
TEST(MeshGen, EveryKindIsWellFormed) {
  for (const auto& [name, kind] : EnumNames<MeshKind>::entries()) {
    SCOPED_TRACE(name);
    const MeshData m = makeMesh(kind);
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (const auto& v : m.vertices) {
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(v.position[a]), 0.5f + 0.02f);
    }
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      for (int k = 0; k < 3; ++k) ASSERT_LT(m.indices[i + k], m.vertices.size());
      const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
      const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(face) > 1e-7f) {
        EXPECT_GE(glm::dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
      }
    }
    const bool closed = kind == MeshKind::Sphere || kind == MeshKind::Ring || kind == MeshKind::Capsule;
    if (!closed) continue;
    std::map<std::pair<uint16_t, uint16_t>, int> edges;
    for (size_t i = 0; i < m.indices.size(); i += 3)
      for (int k = 0; k < 3; ++k) {
        uint16_t x = m.indices[i + k], y = m.indices[i + (k + 1) % 3];
        edges[{std::min(x, y), std::max(x, y)}]++;
      }
    for (auto& [e, n] : edges) EXPECT_EQ(n, 2) << "edge " << e.first << "-" << e.second;
  }
}

}  // namespace
}  // namespace tp
