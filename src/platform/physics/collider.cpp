/*
 * Answers geometric questions about a collider on the CPU and ties its enabled life to the physics
 * world. The closest-point, bounds and triangle code builds on localBox, which turns the local
 * shape into an oriented box in world space; half sizes must be read together with the matrix,
 * since that matrix carries the scale for boxes and meshes but not for spheres and capsules.
 * Enabling registers with the world's physics system and keeps a pointer to it, through which
 * later edits are reported. Ray casts are handed over to that system.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/world.h"

namespace tp {
namespace {

// Shared by all worlds; the pre-increment makes the first id 1.
uint64_t nextColliderId = 0;

Vec3 absScale(const SceneObject& o) {
  return glm::abs(o.lossyScale());
}

}  // namespace

Collider::Collider() : id_(++nextColliderId) {}

int Collider::layer() const {
  return object().layer();
}
const std::string& Collider::tag() const {
  return object().tag();
}
bool Collider::compareTag(std::string_view t) const {
  return object().compareTag(t);
}

// The walk goes on to the root instead of stopping at the first hit, so each active body higher up
// replaces the one found below it.
Rigidbody* Collider::attachedRigidbody() const {
  // the outermost live body wins: a body under another one is part of it
  Rigidbody* found = nullptr;
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) found = rb;
  return found;
}

float Collider::positive(float v, const char* field) const {
  constexpr float kTiny = 0.001f;
  // NaN fails the comparison and infinity fails isfinite, so both end up with the tiny size.
  if (v > 0 && std::isfinite(v)) return v;
  // One flag serves all fields: after a bad radius is logged, a bad height on the same collider
  // stays silent.
  if (!warned_) {
    warned_ = true;
    spdlog::warn("{} on object '{}': {} = {} must be a positive size; using {} m", typeName(),
                 object().name(), field, v, kTiny);
  }
  return kTiny;
}

void Collider::localBox(Mat4& toWorld, Vec3& half) const {
  const ColliderShape s = shape();
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      half = s.size * 0.5f;
      break;
    case ColliderShape::Kind::Sphere:
      half = Vec3(s.radius);
      break;
    case ColliderShape::Kind::Capsule:
      half = Vec3(s.radius);
      half[s.axis] = std::max(s.radius, s.height * 0.5f);
      break;
    case ColliderShape::Kind::Mesh: {
      Vec3 lo(0), hi(0);
      if (s.triangles && !s.triangles->empty()) {
        // Starting from the first vertex rather than zero keeps the local origin from stretching
        // the box; an empty mesh keeps a zero-sized box.
        lo = hi = (*s.triangles)[0];
        for (const Vec3& v : *s.triangles) {
          lo = glm::min(lo, v);
          hi = glm::max(hi, v);
        }
      }
      toWorld = object().localToWorld() * glm::translate(Mat4(1), usedCenter() + (lo + hi) * 0.5f);
      half = (hi - lo) * 0.5f;
      return;
    }
  }
  // spheres and capsules stay round under a non-uniform scale: undo it and use the largest axis
  const Vec3 sc = absScale(object());
  if (s.kind == ColliderShape::Kind::Box) {
    toWorld = object().localToWorld() * glm::translate(Mat4(1), usedCenter());
    return;
  }
  const Vec3 worldCenter = object().transformPoint(usedCenter());
  const Mat4 rot = glm::mat4_cast(object().rotation());
  if (s.kind == ColliderShape::Kind::Sphere) {
    half = Vec3(s.radius * std::max({sc.x, sc.y, sc.z}));
  } else {
    const int a = s.axis, b = (a + 1) % 3, c = (a + 2) % 3;
    // Radius 0.5, height 2, axis Y and scale (1, 3, 2) give r = 0.5 * 2 = 1 and a half length of
    // max(1, 3) = 3.
    const float r = s.radius * std::max(sc[b], sc[c]);
    half = Vec3(r);
    half[a] = std::max(r, s.height * 0.5f * sc[a]);
  }
  toWorld = glm::translate(Mat4(1), worldCenter) * rot;
}

Bounds Collider::bounds() const {
  Mat4 m;
  Vec3 h;
  localBox(m, h);
  const Vec3 c(m[3]);
  // A sphere's matrix may be rotated, and the sum below would then inflate its box: at 45 degrees
  // by about 1.41.
  if (shape().kind == ColliderShape::Kind::Sphere) return {c - h, c + h};
  Vec3 e(0);
  // Each world extent adds up the absolute share of every box axis.
  for (int i = 0; i < 3; ++i) e += glm::abs(Vec3(m[i])) * h[i];
  return {c - e, c + e};
}

Vec3 Collider::closestPoint(const Vec3& p) const {
  const ColliderShape s = shape();
  Mat4 m;
  Vec3 h;
  localBox(m, h);
  const Vec3 c(m[3]);
  if (s.kind == ColliderShape::Kind::Sphere) {
    const Vec3 d = p - c;
    const float len = glm::length(d);
    return len <= h.x ? p : c + d * (h.x / len);
  }
  if (s.kind == ColliderShape::Kind::Capsule) {
    const int a = s.axis, b = (a + 1) % 3;
    const float r = h[b];
    const Vec3 axis = glm::normalize(Vec3(m[a]));
    // The inner segment without caps: height 2 and radius 0.5 leave 0.5 each way. localBox keeps
    // h[a] at least r, so the clamp range is never reversed.
    const float half = h[a] - r;
    const float t = std::clamp(glm::dot(p - c, axis), -half, half);
    const Vec3 onSeg = c + axis * t;
    const Vec3 d = p - onSeg;
    const float len = glm::length(d);
    return len <= r ? p : onSeg + d * (r / len);
  }
  if (s.kind == ColliderShape::Kind::Mesh) {  // a known limit: the box around the mesh
    const Bounds b = bounds();
    return glm::clamp(p, b.min, b.max);
  }
  const Vec3 local = Vec3(glm::inverse(m) * Vec4(p, 1));
  return Vec3(m * Vec4(glm::clamp(local, -h, h), 1));
}

void Collider::worldTriangles(std::vector<Vec3>& out) const {
  const ColliderShape s = shape();
  if (s.kind == ColliderShape::Kind::Mesh) {
    const Mat4 m = object().localToWorld() * glm::translate(Mat4(1), usedCenter());
    if (s.triangles)
      for (const Vec3& v : *s.triangles) out.push_back(Vec3(m * Vec4(v, 1)));
    return;
  }
  Mat4 m;
  Vec3 h;
  localBox(m, h);
  // 8 corners, 12 triangles wound outwards
  Vec3 k[8];
  // Bits 0, 1 and 2 of the index pick the positive x, y and z side, so corner 5 is (+x, -y, +z);
  // kFaces relies on this numbering.
  for (int i = 0; i < 8; ++i)
    k[i] = Vec3(m * Vec4((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z, 1));
  static constexpr int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                        {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : kFaces)
    for (int i : f) out.push_back(k[i]);
}

bool Collider::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const {
  // A collider that was never enabled has no stored system, so the world is asked for one.
  PhysicsWorld* pw = system_ ? system_ : PhysicsWorld::of(world());
  return pw && pw->raycastCollider(*this, origin, direction, maxDistance, hit);
}

void Collider::changed() {
  if (system_) system_->colliderChanged(*this);
}

void Collider::onEnable() {
  system_ = PhysicsWorld::of(world());
  if (system_) system_->addCollider(*this);
  noteNavGeometry();
}

void Collider::onDisable() {
  if (system_) system_->removeCollider(*this);
  noteNavGeometry();
}

}  // namespace tp
