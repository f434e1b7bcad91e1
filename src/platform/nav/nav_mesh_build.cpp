// Building a NavMesh with Recast: voxelise the walkable triangles, cut the obstacle prisms out of
// the floor, shrink the floor by the agent's radius, then trace polygons and hand them to Detour.
// A world is one tile unless settings.tileSize asks for a grid of tiles (then each is built alone).

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/nav/nav_mesh_impl.h"

namespace tp {
namespace {

class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(false) {}
  std::string lastError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int /*len*/) override {
    if (category == RC_LOG_ERROR) lastError = msg;
  }
};

// Recast hands out its intermediate structures as raw allocations; these own them.
struct HeightfieldDel {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDel {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDel {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyDel {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDel {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct LayerDel {
  void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

struct Job {
  const NavInputGeometry& geo;
  const NavBuildSettings& s;
  rcConfig cfg{};
  std::vector<unsigned char> areas;  // per triangle, walkable or not by slope
};

// One tile's Detour data (owned by the caller; dtNavMesh::addTile takes it over). Null with `error`
// set when Recast failed; null with no error when the tile simply has nothing walkable.
unsigned char* buildTile(Job& job, const float* bmin, const float* bmax, int tx, int ty, int& size,
                         std::string& error) {
  BuildContext ctx;
  rcConfig cfg = job.cfg;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  // A tile also voxelises a border around itself so that the agent radius is carved correctly
  // across tile seams; the border is trimmed away again when polygons are traced.
  cfg.bmin[0] -= cfg.borderSize * cfg.cs;
  cfg.bmin[2] -= cfg.borderSize * cfg.cs;
  cfg.bmax[0] += cfg.borderSize * cfg.cs;
  cfg.bmax[2] += cfg.borderSize * cfg.cs;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  std::unique_ptr<rcHeightfield, HeightfieldDel> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "out of memory for the heightfield";
    return nullptr;
  }
  const auto& geo = job.geo;
  const int ntris = static_cast<int>(geo.triangleCount());
  if (!rcRasterizeTriangles(&ctx, &geo.vertices[0].x, static_cast<int>(geo.vertices.size()),
                            reinterpret_cast<const int*>(geo.indices.data()), job.areas.data(), ntris, *hf,
                            cfg.walkableClimb)) {
    error = "rasterising the triangles failed: " + ctx.lastError;
    return nullptr;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, CompactDel> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
    error = "building the compact heightfield failed: " + ctx.lastError;
    return nullptr;
  }
  hf.reset();
  // Obstacles knock out every floor cell where a standing agent would overlap them; erosion then
  // keeps the agent's radius clear of the hole's edge, exactly as for walls.
  const float agentH = job.s.agentHeight;
  std::vector<float> prismVerts;
  for (const NavPrism& p : geo.obstacles) {
    float pmin[2] = {p.footprint[0].x, p.footprint[0].y}, pmax[2] = {pmin[0], pmin[1]};
    for (const Vec2& v : p.footprint) {
      pmin[0] = std::min(pmin[0], v.x), pmin[1] = std::min(pmin[1], v.y);
      pmax[0] = std::max(pmax[0], v.x), pmax[1] = std::max(pmax[1], v.y);
    }
    if (pmax[0] < chf->bmin[0] || pmin[0] > chf->bmax[0] || pmax[1] < chf->bmin[2] || pmin[1] > chf->bmax[2])
      continue;
    prismVerts.clear();
    for (const Vec2& v : p.footprint) prismVerts.insert(prismVerts.end(), {v.x, 0.0f, v.y});
    rcMarkConvexPolyArea(&ctx, prismVerts.data(), static_cast<int>(p.footprint.size()), p.minY - agentH,
                         p.maxY, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    error = "eroding by the agent radius failed: " + ctx.lastError;
    return nullptr;
  }
  bool regions = false;
  switch (job.s.partition) {
    case NavPartition::Watershed:
      regions = rcBuildDistanceField(&ctx, *chf) &&
                rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Monotone:
      regions = rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Layers:
      regions = rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea);
      break;
  }
  if (!regions) {
    error = "building regions failed: " + ctx.lastError;
    return nullptr;
  }
  std::unique_ptr<rcContourSet, ContourDel> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    error = "tracing contours failed: " + ctx.lastError;
    return nullptr;
  }
  if (cset->nconts == 0) return nullptr;
  std::unique_ptr<rcPolyMesh, PolyDel> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
    error =
        "building polygons failed (a tile may hold at most 65535 vertices; set a tileSize): " + ctx.lastError;
    return nullptr;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDel> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    error = "building the detail mesh failed: " + ctx.lastError;
    return nullptr;
  }
  if (pmesh->npolys == 0) return nullptr;
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kNavWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = job.s.agentHeight;
  params.walkableRadius = job.s.agentRadius;
  params.walkableClimb = job.s.maxClimb;
  params.tileX = tx;
  params.tileY = ty;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "Detour refused the polygons (too many vertices or polygons in one tile; set a tileSize)";
    return nullptr;
  }
  return data;
}

unsigned int nextPow2(unsigned int v) {
  unsigned int p = 1;
  while (p < v) p <<= 1;
  return p;
}
unsigned int ilog2(unsigned int v) {
  unsigned int r = 0;
  while ((1u << r) < v) ++r;
  return r;
}

}  // namespace

bool NavMesh::build(const NavInputGeometry& geo, const NavBuildSettings& settingsIn, std::string* error) {
  clear();
  settings_ = settingsIn;
  settings_.sanitize("nav build");
  auto fail = [&](std::string why) {
    clear();
    if (error) *error = std::move(why);
    return false;
  };
  Vec3 bmin, bmax;
  if (geo.empty() || !geo.bounds(bmin, bmax)) return fail("no walkable geometry");
  const NavBuildSettings& s = settings_;
  bmax.y += s.agentHeight;  // headroom above the highest floor
  // Recast counts voxels in int: a world of 1e7 m (or one tile of a million cells a side) would
  // overflow its grid sizes, so the extents are checked in double before anything is sized.
  const double spanX = static_cast<double>(bmax.x) - bmin.x, spanZ = static_cast<double>(bmax.z) - bmin.z;
  if (!(spanX <= kMaxNavExtent && spanZ <= kMaxNavExtent))
    return fail(
        fmt::format("the walkable world spans {:.0f} x {:.0f} m; a nav mesh covers at most {:.0f} m a side",
                    spanX, spanZ, kMaxNavExtent));
  {
    const double tileSide =
        s.tileSize > 0 ? std::max<double>(s.tileSize, 16.0 * s.cellSize) : std::max(spanX, spanZ);
    const double cells = tileSide / s.cellSize;
    if (cells * cells > kMaxNavTileCells)
      return fail(fmt::format(
          "a nav tile of {:.0f} x {:.0f} cells is too many to build (at most {:.0f}); set a smaller "
          "tileSize or a larger cellSize",
          cells, cells, kMaxNavTileCells));
  }

  Job job{geo, s, {}, {}};
  rcConfig& c = job.cfg;
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.maxSlope;
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.maxClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / c.cs);
  c.maxSimplificationError = 1.3f;
  c.minRegionArea = static_cast<int>(s.minRegionArea / (c.cs * c.cs));
  c.mergeRegionArea = static_cast<int>(20.0f / (c.cs * c.cs));
  c.maxVertsPerPoly = 6;
  c.detailSampleDist = c.cs * 6.0f;
  c.detailSampleMaxError = c.ch * 1.0f;

  job.areas.assign(geo.triangleCount(), 0);
  {
    BuildContext ctx;
    rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, &geo.vertices[0].x,
                            static_cast<int>(geo.vertices.size()),
                            reinterpret_cast<const int*>(geo.indices.data()),
                            static_cast<int>(geo.triangleCount()), job.areas.data());
  }

  // The tile grid: one tile over everything, or square tiles of tileSize metres.
  int tw = 1, th = 1;
  float tileW = bmax.x - bmin.x, tileH = bmax.z - bmin.z;
  if (s.tileSize > 0) {
    const int cells = std::max(16, static_cast<int>(s.tileSize / c.cs));
    c.tileSize = cells;
    c.borderSize = c.walkableRadius + 3;
    tileW = tileH = cells * c.cs;
    tw = std::max(1, static_cast<int>(std::ceil((bmax.x - bmin.x) / tileW)));
    th = std::max(1, static_cast<int>(std::ceil((bmax.z - bmin.z) / tileH)));
  }
  const unsigned int tileBits = ilog2(nextPow2(static_cast<unsigned int>(tw * th)));
  if (tileBits > 14) return fail("too many tiles (" + std::to_string(tw * th) + "); raise the nav tileSize");
  dtNavMeshParams np{};
  rcVcopy(np.orig, &bmin.x);
  np.tileWidth = tileW;
  np.tileHeight = tileH;
  np.maxTiles = 1 << tileBits;
  np.maxPolys = 1 << (22 - tileBits);

  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(&np))) {
    dtFreeNavMesh(mesh);
    return fail("out of memory for the nav mesh");
  }
  // Tiles are independent: build them on a few threads, then add them in grid order, so the
  // mesh is the same whatever the thread timing.
  struct Built {
    unsigned char* data = nullptr;
    int size = 0;
    std::string error;
  };
  std::vector<Built> built(static_cast<size_t>(tw * th));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < tw * th; i = next++) {
      const int tx = i % tw, ty = i / tw;
      float tmin[3] = {bmin.x + tx * tileW, bmin.y, bmin.z + ty * tileH};
      float tmax[3] = {bmin.x + (tx + 1) * tileW, bmax.y, bmin.z + (ty + 1) * tileH};
      if (s.tileSize <= 0) rcVcopy(tmax, &bmax.x);
      Built& b = built[static_cast<size_t>(i)];
      b.data = buildTile(job, tmin, tmax, tx, ty, b.size, b.error);
    }
  };
  const int threads =
      std::min<int>(tw * th, std::clamp<int>(static_cast<int>(std::thread::hardware_concurrency()), 1, 8));
  std::vector<std::thread> pool;
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();

  std::string why;
  for (size_t i = 0; i < built.size(); ++i) {
    Built& b = built[i];
    if (why.empty() && !b.error.empty())
      why = "tile " + std::to_string(i % static_cast<size_t>(tw)) + "," +
            std::to_string(i / static_cast<size_t>(tw)) + ": " + b.error;
    if (b.data &&
        (!why.empty() || dtStatusFailed(mesh->addTile(b.data, b.size, DT_TILE_FREE_DATA, 0, nullptr)))) {
      dtFree(b.data);
      if (why.empty()) why = "Detour refused a tile";
    }
  }
  if (!why.empty()) {
    dtFreeNavMesh(mesh);
    return fail(why);
  }
  if (!impl_) impl_ = std::make_unique<Impl>();
  if (!impl_->adopt(mesh)) return fail("out of memory for the nav query");
  if (polygonCount() == 0) return fail("nothing walkable is left after the obstacles and the agent radius");
  return true;
}

}  // namespace tp
