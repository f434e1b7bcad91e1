#pragma once
// NavMesh: the walkable surface of one scene, built by Recast from world-space input geometry and
// queried through Detour (paths, nearest points, ray casts along the floor). It knows nothing of
// scene objects; NavSystem builds one per scene and owns it. Detour types stay behind `Impl`.

#include <memory>
#include <string>
#include <vector>

#include "platform/nav/nav_build_settings.h"
#include "platform/nav/nav_input_geometry.h"
#include "platform/nav/nav_path.h"
#include "platform/scene/math.h"

namespace tp {

struct NavRaycastHit {
  bool hit = false;    ///< a wall (mesh border) was met before the end
  Vec3 position{0};    ///< where the ray stopped: the hit or the end, metres
  Vec3 normal{0};      ///< the wall's normal when hit, unit, horizontal
  float distance = 0;  ///< metres from the start to `position`
};

/// The widest walkable world a nav mesh covers, metres along x and along z.
inline constexpr double kMaxNavExtent = 10000;
/// The most voxel cells one tile may hold (cells a side, squared): Recast sizes its grids in int.
inline constexpr double kMaxNavTileCells = 4e7;

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Replaces the mesh with one built from `geometry`. False (the mesh is then empty and `error`
  /// says why) when the geometry has nothing walkable, spans more than kMaxNavExtent, needs a tile
  /// of more than kMaxNavTileCells or Recast gives up.
  bool build(const NavInputGeometry& geometry, const NavBuildSettings& settings,
             std::string* error = nullptr);
  /// Writes the built mesh to `file` (the on-disk cache), tagged with `key`. False when it cannot.
  bool save(const std::string& file, uint64_t key) const;
  /// Loads a mesh that save() wrote with the same `key`; false (mesh unchanged) otherwise.
  bool load(const std::string& file, uint64_t key, const NavBuildSettings& settings);
  void clear();
  bool empty() const;
  const NavBuildSettings& settings() const { return settings_; }
  int polygonCount() const;

  /// Half-size of the box searched for the mesh around a query point (metres). Default (2, 2, 2).
  Vec3 searchExtents{2.0f, 2.0f, 2.0f};

  /// A path from `from` to `to` (see NavPathStatus); `out` is overwritten, its storage reused.
  NavPathStatus calculatePath(const Vec3& from, const Vec3& to, NavPath& out) const;
  /// The nearest point of the mesh within searchExtents of `p`; false when there is none.
  bool closestPoint(const Vec3& p, Vec3& out) const;
  /// Walks from `from` toward `to` along the floor and stops at the first wall.
  NavRaycastHit raycast(const Vec3& from, const Vec3& to) const;
  /// Every polygon edge, lifted 5 cm above the floor (the debug view).
  void outlines(std::vector<NavLine>& out) const;

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
  NavBuildSettings settings_;
};

}  // namespace tp
