/*
 * Builds the vertices and indices of the unit shapes on the CPU. makeMesh chooses a generator by
 * kind and turns the level of detail into ring and segment counts. The generators append to a
 * MeshData through addVertex and tri, and the sphere, capsule and fish body share latticeSurface.
 * Vertex normals have to point outwards before orientOutward runs, because it settles the winding
 * of each triangle from them. Nothing is kept from one call to the next.
 */
#include "platform/render/mesh_gen.h"

#include <cassert>
#include <cmath>
#include <functional>

namespace tp {
namespace {

constexpr float kPi = 3.14159265f;

// Returns the index of the new vertex for use in tri. Indices are 16-bit, so the assert stops a
// mesh that outgrows them. The normal may have any length except zero, which cannot be normalized.
uint16_t addVertex(MeshData& m, Vec3 p, Vec3 n, Paint paint = Paint::Body) {
  assert(m.vertices.size() < 65535);
  m.vertices.push_back({p, glm::normalize(n), static_cast<float>(paint)});
  return static_cast<uint16_t>(m.vertices.size() - 1);
}

void tri(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Every generator below only has to get the triangles right; this pass turns each one to face the
// way its vertex normals point, so winding mistakes cannot slip in shape by shape.
void orientOutward(MeshData& m, size_t firstIndex = 0) {
  // The face normal from the cross product is compared with the sum of the three vertex normals. A
  // negative dot product means the triangle faces inwards, and swapping two corners reverses it.
  // Callers that append to a finished mesh pass firstIndex to leave the earlier triangles alone.
  for (size_t i = firstIndex; i + 2 < m.indices.size(); i += 3) {
    const auto& a = m.vertices[m.indices[i]];
    const auto& b = m.vertices[m.indices[i + 1]];
    const auto& c = m.vertices[m.indices[i + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

// u and v are half edges, so the face spans 2u by 2v around centre. Their order matters, because u
// cross v is the outward normal: u = (0, 0, -h) and v = (0, h, 0) give (h², 0, 0), the +X side.
void quadFace(MeshData& m, Vec3 centre, Vec3 u, Vec3 v, Paint paint = Paint::Body) {
  const Vec3 n = glm::cross(u, v);
  const uint16_t a = addVertex(m, centre - u - v, n, paint), b = addVertex(m, centre + u - v, n, paint),
                 c = addVertex(m, centre + u + v, n, paint), d = addVertex(m, centre - u + v, n, paint);
  tri(m, a, b, c);
  tri(m, a, c, d);
}

// A grid of rings along a parameter u, wrapped around in phi (no seam vertices: nothing is
// textured). With `poles`, the first and last rings are single points (a sphere's top and bottom),
// so the surface is closed.
void latticeSurface(MeshData& m, int rings, int segments, const std::function<Vec3(float u, float phi)>& at,
                    const std::function<Vec3(float u, float phi)>& normal, Paint paint = Paint::Body,
                    bool poles = false) {
  // With poles, only rings 1 to rings - 1 are full circles, which makes (rings - 1) * segments + 2
  // vertices; 10 rings of 16 segments give 146. Without poles there are (rings + 1) * segments.
  const int firstRing = poles ? 1 : 0, lastRing = poles ? rings - 1 : rings;
  const uint16_t top = poles ? addVertex(m, at(0, 0), normal(0, 0), paint) : 0;
  // Taken after the top pole is added, so that idx counts from the first full ring.
  const auto first = static_cast<uint16_t>(m.vertices.size());
  for (int r = firstRing; r <= lastRing; ++r)
    for (int s = 0; s < segments; ++s) {
      const float u = static_cast<float>(r) / rings, phi = 2 * kPi * s / segments;
      addVertex(m, at(u, phi), normal(u, phi), paint);
    }
  // The modulo joins the last column to the first: with 16 segments, s + 1 = 16 becomes column 0
  // again.
  auto idx = [&](int r, int s) {
    return static_cast<uint16_t>(first + (r - firstRing) * segments + s % segments);
  };
  for (int r = firstRing; r < lastRing; ++r)
    for (int s = 0; s < segments; ++s) {
      tri(m, idx(r, s), idx(r + 1, s), idx(r + 1, s + 1));
      tri(m, idx(r, s), idx(r + 1, s + 1), idx(r, s + 1));
    }
  if (!poles) return;
  const uint16_t bottom = addVertex(m, at(1, 0), normal(1, 0), paint);
  for (int s = 0; s < segments; ++s) {
    tri(m, top, idx(firstRing, s + 1), idx(firstRing, s));
    tri(m, bottom, idx(lastRing, s), idx(lastRing, s + 1));
  }
}

// The normal is the unit sphere direction divided by the radii, not multiplied as the position is.
// That keeps it perpendicular to the surface when the radii differ.
void ellipsoid(MeshData& m, Vec3 centre, Vec3 radii, int rings, int segments, Paint paint = Paint::Body) {
  auto at = [=](float u, float phi) {
    const float theta = u * kPi;
    return centre +
           radii * Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
  };
  auto nrm = [=](float u, float phi) {
    const float theta = u * kPi;
    return Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) / radii;
  };
  latticeSurface(m, rings, segments, at, nrm, paint, true);
}

// Each face brings its own four corners, 24 vertices in all, because a corner shared by three
// faces could hold only one normal.
MeshData box() {
  MeshData m;
  const float h = 0.5f;
  quadFace(m, {h, 0, 0}, {0, 0, -h}, {0, h, 0});
  quadFace(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0});
  quadFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, -h});
  quadFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h});
  quadFace(m, {0, 0, h}, {h, 0, 0}, {0, h, 0});
  quadFace(m, {0, 0, -h}, {-h, 0, 0}, {0, h, 0});
  return m;
}

// Side and caps of a round shape whose radius at height y is r0 at the bottom and r1 at the top.
MeshData lathe(float r0, float r1, int segments) {
  MeshData m;
  // The height is 1, so the radius difference is the slope itself: 0 for a cylinder, and 0.5 for a
  // cone from 0.5 to 0, whose normals are then d + (0, 0.5, 0) before normalizing.
  const float slope = r0 - r1;  // the side normal leans up as the shape narrows
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
    const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
    const Vec3 n0 = d0 + Vec3(0, slope, 0), n1 = d1 + Vec3(0, slope, 0);
    const uint16_t b0 = addVertex(m, d0 * r0 + Vec3(0, -0.5f, 0), n0),
                   b1 = addVertex(m, d1 * r0 + Vec3(0, -0.5f, 0), n1);
    if (r1 > 0) {
      const uint16_t t0 = addVertex(m, d0 * r1 + Vec3(0, 0.5f, 0), n0),
                     t1 = addVertex(m, d1 * r1 + Vec3(0, 0.5f, 0), n1);
      tri(m, b0, t0, t1);
      tri(m, b0, t1, b1);
    } else {
      // Each segment of a cone gets its own tip vertex with the average normal of its two edges,
      // since a single shared tip could not face every side.
      const Vec3 mid = glm::normalize(n0 + n1);
      tri(m, b0, addVertex(m, {0, 0.5f, 0}, mid), b1);
    }
  }
  // caps as fans
  for (int cap = 0; cap < (r1 > 0 ? 2 : 1); ++cap) {
    // The rim is added again for the cap, because its normals point straight down or up while
    // those of the side point outwards. A cone has no top cap.
    const float y = cap == 0 ? -0.5f : 0.5f, r = cap == 0 ? r0 : r1;
    const Vec3 n(0, cap == 0 ? -1 : 1, 0);
    const uint16_t c = addVertex(m, {0, y, 0}, n);
    const uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (int s = 0; s < segments; ++s) {
      const float a = 2 * kPi * s / segments;
      addVertex(m, {std::cos(a) * r, y, std::sin(a) * r}, n);
    }
    for (int s = 0; s < segments; ++s)
      tri(m, c, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + (s + 1) % segments));
  }
  return m;
}

MeshData capsule(int lod) {
  // Caps fill the top and bottom quarters: with size (d, 2d, d) they are round.
  MeshData m;
  // The lattice gets capRings * 2 + 2 rings. At level 0 that is 10, so u moves in steps of 0.1:
  // four steps for each cap and two for the side.
  const int segs = lod == 0 ? 16 : lod == 1 ? 7 : 5, capRings = lod == 0 ? 4 : lod == 1 ? 2 : 1;
  auto at = [&](float u, float phi) {
    // u runs over: top cap (0-0.4), side (0.4-0.6), bottom cap (0.6-1)
    float y, r;
    if (u <= 0.4f) {
      const float t = u / 0.4f * kPi / 2;
      y = 0.25f + 0.25f * std::cos(t);
      r = 0.5f * std::sin(t);
    } else if (u < 0.6f) {
      y = 0.25f - (u - 0.4f) / 0.2f * 0.5f;
      r = 0.5f;
    } else {
      const float t = (u - 0.6f) / 0.4f * kPi / 2;
      y = -0.25f - 0.25f * std::sin(t);
      r = 0.5f * std::cos(t);
    }
    return Vec3(r * std::cos(phi), y, r * std::sin(phi));
  };
  auto nrm = [&](float u, float phi) {
    const Vec3 p = at(u, phi);
    // cy is the nearest point of the side's height range, from -0.25 to 0.25. On the side it
    // equals p.y, so the normal is horizontal there; on a cap it is the cap's centre height.
    const float cy = p.y > 0.25f ? 0.25f : (p.y < -0.25f ? -0.25f : p.y);
    Vec3 n(p.x / 0.25f, (p.y - cy) / 0.0625f * 0.5f, p.z / 0.25f);  // ellipse cap: x/a², y/b²
    if (glm::length(n) < 1e-4f) n = Vec3(0, p.y > 0 ? 1 : -1, 0);
    return n;
  };
  latticeSurface(m, capRings * 2 + 2, segs, at, nrm, Paint::Body, true);
  return m;
}

// A torus lying flat in XZ: a runs around the ring and b around the tube. Major plus minor radius
// is 0.5, so it just fits the unit cube. Both directions wrap in idx, so no vertices are doubled
// and no caps are needed.
MeshData ring(int lod) {
  MeshData m;
  const float major = 0.4f, minor = 0.1f;
  const int rings = lod == 0 ? 20 : lod == 1 ? 10 : 7, segs = lod == 0 ? 8 : lod == 1 ? 4 : 3;
  const uint16_t first = 0;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segs; ++s) {
      const float a = 2 * kPi * r / rings, b = 2 * kPi * s / segs;
      const Vec3 dir(std::cos(a), 0, std::sin(a));
      const Vec3 n = dir * std::cos(b) + Vec3(0, std::sin(b), 0);
      addVertex(m, dir * major + n * minor, n);
    }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segs; ++s) {
      auto idx = [&](int rr, int ss) {
        return static_cast<uint16_t>(first + (rr % rings) * segs + ss % segs);
      };
      tri(m, idx(r, s), idx(r + 1, s), idx(r + 1, s + 1));
      tri(m, idx(r, s), idx(r + 1, s + 1), idx(r, s + 1));
    }
  return m;
}

// Each side gets its own vertices, shifted 0.004 along its normal so the two faces do not
// coincide. Both fans are wound alike here, so the caller has to run orientOutward afterwards to
// turn one of them round.
void fin(MeshData& m, std::initializer_list<Vec3> outline, Vec3 normal, Paint paint) {
  // both faces, a fan from the first point
  for (float side : {1.0f, -1.0f}) {
    const uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (const Vec3& p : outline) addVertex(m, p + normal * (0.004f * side), normal * side, paint);
    for (size_t i = 1; i + 1 < outline.size(); ++i)
      tri(m, first, static_cast<uint16_t>(first + i), static_cast<uint16_t>(first + i + 1));
  }
}

MeshData fishBody(int lod) {
  // A plump body looking along +Z (nose at z = 0.5), narrower side to side than top to bottom,
  // tapering into a forked tail fin that reaches z = -0.5.
  MeshData m;
  const float noseZ = 0.5f, tailZ = -0.28f;
  // The sine swells from the nose, reaching 1 near u = 0.4, and falls to zero at the tail, while
  // the second factor slims the rear. Rounding can make the sine slightly negative at u = 1, hence
  // the max; the added 0.02 keeps the radius above zero.
  auto radiusAt = [](float u) {  // u: 0 nose, 1 tail root
    const float s = std::sin(kPi * std::pow(u, 0.75f));
    return std::max(s, 0.0f) * (1 - 0.75f * u * u) + 0.02f;
  };
  auto at = [&](float u, float phi) {
    const float z = noseZ + (tailZ - noseZ) * u;
    const float r = u >= 1 ? 0.045f : radiusAt(u);
    return Vec3(std::cos(phi) * r * 0.19f, std::sin(phi) * r * 0.27f, z);
  };
  auto nrm = [&](float u, float phi) {
    const float e = 0.01f;
    const Vec3 p = at(u, phi);
    // The slope along the body comes from two nearby samples, clamped so that they stay on the
    // body at either end. Crossed with the slope around it, this gives the surface normal.
    const Vec3 du = at(glm::clamp(u + e, 0.0f, 1.0f), phi) - at(glm::clamp(u - e, 0.0f, 1.0f), phi);
    const Vec3 dp = at(u, phi + e) - at(u, phi - e);
    Vec3 n = glm::cross(dp, du);
    // Turns a normal that points towards the body's axis outwards, since orientOutward relies on
    // it.
    if (glm::dot(n, Vec3(p.x, p.y, 0)) < 0 && u > 0.02f) n = -n;
    if (u <= 0.02f) n = glm::normalize(Vec3(p.x, p.y, 0) + Vec3(0, 0, 0.6f));
    return glm::length(n) < 1e-6f ? Vec3(0, 0, 1) : n;
  };
  // a closed nose: one pole vertex in front
  const uint16_t nose = addVertex(m, {0, 0, noseZ + 0.01f}, {0, 0, 1});
  const int rings = lod == 0 ? 10 : lod == 1 ? 5 : 3, segs = lod == 0 ? 14 : lod == 1 ? 6 : 5;
  const uint16_t first = static_cast<uint16_t>(m.vertices.size());
  // u is remapped to 0.04-1, so the first ring already has some width and the nose vertex in front
  // closes it with a fan.
  latticeSurface(
      m, rings, segs, [&](float u, float phi) { return at(0.04f + 0.96f * u, phi); },
      [&](float u, float phi) { return nrm(0.04f + 0.96f * u, phi); });
  for (int s = 0; s < segs; ++s)
    tri(m, nose, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + (s + 1) % segs));
  const uint16_t tailCap = addVertex(m, {0, 0, tailZ - 0.01f}, {0, 0, -1});
  // Without poles the lattice stores rings + 1 rows, so the last row starts rings * segs after the
  // first. At level 0 first is 1 and last is 1 + 10 * 14 = 141.
  const uint16_t last = static_cast<uint16_t>(first + rings * segs);
  for (int s = 0; s < segs; ++s)
    tri(m, tailCap, static_cast<uint16_t>(last + (s + 1) % segs), static_cast<uint16_t>(last + s));
  orientOutward(m);
  const size_t detailStart = m.indices.size();
  // tail: a forked fin; dorsal fin on the back
  fin(m,
      {{0, 0, tailZ + 0.02f},
       {0, 0.2f, -0.5f},
       {0, 0.05f, -0.42f},
       {0, 0, -0.44f},
       {0, -0.05f, -0.42f},
       {0, -0.2f, -0.5f}},
      {1, 0, 0}, Paint::Shade);
  fin(m, {{0, 0.2f, 0.12f}, {0, 0.3f, -0.02f}, {0, 0.18f, -0.16f}}, {1, 0, 0}, Paint::Shade);
  // eyes: white balls with dark pupils looking forward and out
  for (float side : {1.0f, -1.0f}) {
    if (lod > 0) {  // a few pixels across: a dark dot is all the eye that shows
      // Two rings with poles leave one full circle between two points: 4 segments make 6 vertices
      // and 8 triangles.
      ellipsoid(m, {side * 0.08f, 0.06f, 0.34f}, Vec3(0.045f), 2, lod == 1 ? 4 : 3, Paint::Dark);
      continue;
    }
    ellipsoid(m, {side * 0.07f, 0.06f, 0.33f}, Vec3(0.05f), 5, 8, Paint::White);
    // The pupil reaches x = 0.131 and the white ball only 0.12, so the pupil shows through on the
    // outside.
    ellipsoid(m, {side * 0.105f, 0.065f, 0.35f}, Vec3(0.026f), 4, 6, Paint::Dark);
  }
  orientOutward(m, detailStart);
  return m;
}

// Makes (cells + 1)² vertices, so cells must be above 0 and small enough for 16-bit indices. The
// water's 64 cells need 65 * 65 = 4225.
MeshData plane(int cells) {
  MeshData m;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      addVertex(m, {static_cast<float>(x) / cells - 0.5f, 0, static_cast<float>(z) / cells - 0.5f},
                {0, 1, 0});
  const int row = cells + 1;
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      const auto a = static_cast<uint16_t>(z * row + x);
      tri(m, a, static_cast<uint16_t>(a + row), static_cast<uint16_t>(a + row + 1));
      tri(m, a, static_cast<uint16_t>(a + row + 1), static_cast<uint16_t>(a + 1));
    }
  return m;
}

}  // namespace

// The level of detail changes nothing for Box, Plane and Water.
MeshData makeMesh(MeshKind kind, int lod) {
  assert(lod >= 0 && lod < kLodCount);
  // segments around a round shape at each level
  const int round = lod == 0 ? 18 : lod == 1 ? 7 : 5;
  MeshData m;
  switch (kind) {
    case MeshKind::Box:
      m = box();
      break;
    case MeshKind::Sphere:
      ellipsoid(m, Vec3(0), Vec3(0.5f), lod == 0 ? 10 : lod == 1 ? 5 : 4, lod == 0 ? 16 : lod == 1 ? 7 : 5);
      break;
    case MeshKind::Cylinder:
      m = lathe(0.5f, 0.5f, round);
      break;
    case MeshKind::Capsule:
      m = capsule(lod);
      break;
    case MeshKind::Plane:
      m = plane(1);
      break;
    case MeshKind::Cone:
      m = lathe(0.5f, 0, round);
      break;
    case MeshKind::Ring:
      m = ring(lod);
      break;
    case MeshKind::FishBody:
      // Returns early because fishBody has already oriented its triangles.
      return fishBody(lod);
    case MeshKind::Water:
      m = plane(64);
      break;
  }
  orientOutward(m);
  return m;
}

}  // namespace tp
