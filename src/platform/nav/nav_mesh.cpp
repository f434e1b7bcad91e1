// NavMesh queries through Detour, and the on-disk form of a built mesh.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <DetourCommon.h>
#include <spdlog/spdlog.h>

#include "platform/nav/nav_mesh_impl.h"

namespace tp {

float NavPath::length() const {
  float d = 0;
  for (size_t i = 1; i < corners.size(); ++i) d += glm::distance(corners[i - 1], corners[i]);
  return d;
}

NavMesh::Impl::Impl() {
  filter.setIncludeFlags(kNavWalkFlag);
}

NavMesh::Impl::~Impl() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

bool NavMesh::Impl::adopt(dtNavMesh* built) {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
  mesh = built;
  query = dtAllocNavMeshQuery();
  return query && !dtStatusFailed(query->init(mesh, kNavMaxQueryNodes));
}

dtPolyRef NavMesh::Impl::nearest(const Vec3& p, const Vec3& extents, Vec3& onMesh) const {
  dtPolyRef ref = 0;
  if (dtStatusFailed(query->findNearestPoly(ptr(p), ptr(extents), &filter, &ref, ptr(onMesh)))) return 0;
  // Detour clamps the search box into each tile's height range, so a point far above or below a
  // tile still finds it: keep only answers inside the box that was asked for.
  const Vec3 off = glm::abs(onMesh - p);
  if (ref && (off.x > extents.x + 1e-3f || off.y > extents.y + 1e-3f || off.z > extents.z + 1e-3f)) return 0;
  return ref;
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;

void NavMesh::clear() {
  impl_.reset();
}
bool NavMesh::empty() const {
  return !impl_ || !impl_->mesh;
}

int NavMesh::polygonCount() const {
  if (empty()) return 0;
  const dtNavMesh& m = *impl_->mesh;
  int n = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i)
    if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

bool NavMesh::Impl::plan(dtPolyRef startRef, const Vec3& start, const Vec3& to, const Vec3& extents,
                         int& npolys, Vec3& end, bool& partial) const {
  npolys = 0;
  dtPolyRef endRef = nearest(to, extents, end);
  const bool offMesh = !endRef;
  if (offMesh) {
    // A target far off the mesh (out in the sea): aim at the mesh point nearest to it. The wide
    // search is slow, but only such targets pay for it.
    endRef = nearest(to, Vec3(1e4f), end);
    if (!endRef) return false;
  }
  const dtStatus st = query->findPath(startRef, endRef, ptr(start), ptr(end), &filter, polys.data(), &npolys,
                                      kNavMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return false;
  partial = offMesh || dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
  // The search ended at the polygon nearest the target: end on its point nearest the target.
  if (polys[npolys - 1] != endRef) query->closestPointOnPoly(polys[npolys - 1], ptr(to), ptr(end), nullptr);
  return true;
}

NavPathStatus NavMesh::calculatePath(const Vec3& from, const Vec3& to, NavPath& out) const {
  out.clear();
  if (empty()) return out.status;
  Impl& m = *impl_;
  Vec3 start, end;
  const dtPolyRef startRef = m.nearest(from, searchExtents, start);
  int npolys = 0;
  bool partial = false;
  if (!startRef || !m.plan(startRef, start, to, searchExtents, npolys, end, partial)) return out.status;
  int ncorners = 0;
  m.query->findStraightPath(ptr(start), ptr(end), m.polys.data(), npolys, m.corners.data(), nullptr, nullptr,
                            &ncorners, kNavMaxCorners);
  out.corners.reserve(static_cast<size_t>(ncorners));
  for (int i = 0; i < ncorners; ++i)
    out.corners.emplace_back(m.corners[i * 3], m.corners[i * 3 + 1], m.corners[i * 3 + 2]);
  out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return out.status;
}

bool NavMesh::closestPoint(const Vec3& p, Vec3& out) const {
  if (empty()) return false;
  return impl_->nearest(p, searchExtents, out) != 0;
}

NavRaycastHit NavMesh::raycast(const Vec3& from, const Vec3& to) const {
  NavRaycastHit hit;
  hit.position = from;
  if (empty()) return hit;
  Impl& m = *impl_;
  Vec3 start;
  const dtPolyRef ref = m.nearest(from, searchExtents, start);
  if (!ref) return hit;
  float t = 0;
  Vec3 normal(0);
  int npolys = 0;
  if (dtStatusFailed(m.query->raycast(ref, ptr(start), ptr(to), &m.filter, &t, ptr(normal), m.polys.data(),
                                      &npolys, kNavMaxPathPolys)))
    return hit;
  hit.hit = t < 1.0f;  // Detour reports FLT_MAX when the ray reached its end
  const float f = hit.hit ? t : 1.0f;
  hit.position = start + (to - start) * f;
  if (npolys > 0) {
    float h = hit.position.y;
    if (dtStatusSucceed(m.query->getPolyHeight(m.polys[npolys - 1], ptr(hit.position), &h)))
      hit.position.y = h;
  }
  hit.normal = hit.hit ? normal : Vec3(0);
  hit.distance = glm::distance(start, hit.position);
  return hit;
}

void NavMesh::outlines(std::vector<NavLine>& out) const {
  if (empty()) return;
  const dtNavMesh& m = *impl_->mesh;
  const Vec3 lift(0, 0.05f, 0);
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* t = m.getTile(i);
    if (!t || !t->header) continue;
    for (int p = 0; p < t->header->polyCount; ++p) {
      const dtPoly& poly = t->polys[p];
      for (int e = 0; e < poly.vertCount; ++e) {
        const float* a = &t->verts[poly.verts[e] * 3];
        const float* b = &t->verts[poly.verts[(e + 1) % poly.vertCount] * 3];
        // An inner edge is shared by two polygons: draw it once, from the lower index.
        if (poly.neis[e] != 0 && !(poly.neis[e] & DT_EXT_LINK) && poly.neis[e] - 1 < p) continue;
        out.push_back({Vec3(a[0], a[1], a[2]) + lift, Vec3(b[0], b[1], b[2]) + lift});
      }
    }
  }
}

// ---- the on-disk cache ----
// A header, then each tile as its size and its Detour data. The header carries the key the mesh
// was built for and a hash of everything after it, so a damaged or cut file is refused before
// Detour reads a byte of it (Detour trusts tile data).
namespace {
constexpr uint32_t kCacheMagic = 0x54504e56;  // "TPNV"
constexpr uint32_t kCacheVersion = 2;
constexpr uint64_t kMaxCacheBytes = 1ull << 28;
struct CacheHeader {
  uint32_t magic, version;
  uint64_t key;
  dtNavMeshParams params;
  int32_t tiles;
  uint64_t payloadBytes;
  uint64_t payloadHash;
};

uint64_t fnv(const unsigned char* p, size_t n, uint64_t h = 1469598103934665603ULL) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ULL;
  return h;
}
}  // namespace

bool NavMesh::save(const std::string& file, uint64_t key) const {
  if (empty()) return false;
  const dtNavMesh& m = *impl_->mesh;
  CacheHeader h{kCacheMagic, kCacheVersion, key, *m.getParams(), 0, 0, 0};
  std::vector<unsigned char> payload;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* t = m.getTile(i);
    if (!t || !t->header || !t->dataSize) continue;
    const int32_t size = t->dataSize;
    const auto* sp = reinterpret_cast<const unsigned char*>(&size);
    payload.insert(payload.end(), sp, sp + sizeof size);
    payload.insert(payload.end(), t->data, t->data + size);
    ++h.tiles;
  }
  h.payloadBytes = payload.size();
  h.payloadHash = fnv(payload.data(), payload.size());
  // Written beside it under a name of this process, then renamed over it: a reader sees the old
  // file or the whole new one, never half of one.
  const std::string tmp = file + ".tmp" + std::to_string(static_cast<unsigned long>(::getpid()));
  bool ok;
  {
    std::ofstream os(tmp, std::ios::binary | std::ios::trunc);
    os.write(reinterpret_cast<const char*>(&h), sizeof h);
    os.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
    os.flush();
    ok = static_cast<bool>(os);
  }
  if (ok) ok = std::rename(tmp.c_str(), file.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

bool NavMesh::load(const std::string& file, uint64_t key, const NavBuildSettings& settings) {
  std::ifstream is(file, std::ios::binary);
  if (!is) return false;
  CacheHeader h{};
  if (!is.read(reinterpret_cast<char*>(&h), sizeof h) || h.magic != kCacheMagic ||
      h.version != kCacheVersion || h.key != key || h.tiles < 0 || h.payloadBytes > kMaxCacheBytes)
    return false;
  std::vector<unsigned char> payload(static_cast<size_t>(h.payloadBytes));
  if (!is.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(payload.size())) ||
      is.peek() != std::ifstream::traits_type::eof() || fnv(payload.data(), payload.size()) != h.payloadHash)
    return false;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&h.params))) {
    dtFreeNavMesh(mesh);
    return false;
  }
  size_t at = 0;
  for (int i = 0; i < h.tiles; ++i) {
    int32_t size = 0;
    if (payload.size() - at < sizeof size) break;
    std::memcpy(&size, payload.data() + at, sizeof size);
    at += sizeof size;
    if (size < static_cast<int32_t>(sizeof(dtMeshHeader)) || static_cast<size_t>(size) > payload.size() - at)
      break;
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM));
    if (!data) break;
    std::memcpy(data, payload.data() + at, static_cast<size_t>(size));
    at += static_cast<size_t>(size);
    if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      break;
    }
    if (i + 1 == h.tiles && at == payload.size()) {
      auto impl = std::make_unique<Impl>();
      if (!impl->adopt(mesh)) return false;
      impl_ = std::move(impl);
      settings_ = settings;
      settings_.sanitize("nav cache");
      return true;
    }
  }
  dtFreeNavMesh(mesh);
  return false;
}

}  // namespace tp
