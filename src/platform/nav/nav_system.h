#pragma once
// NavSystem: the scene's navigation. When a scene loads it gathers the walkable ground and the
// obstacles (NavSurface, NavObstacle, any NavGeometrySource, extra collectors), builds the nav mesh
// and a crowd; after every frame's ticks it plans requested paths and moves the NavAgents. It owns
// the mesh and the crowd; each NavAgent owns its destination and settings.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/nav_build_settings.h"
#include "platform/nav/nav_debug_view.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_path.h"
#include "platform/scene/world_system.h"

namespace tp {

class World;
class NavAgent;
class NavCrowd;
struct NavInputGeometry;

struct NavSystemConfig {
  NavBuildSettings build;   ///< the defaults; a scene's "settings": {"nav": {...}} overrides them
  int maxAgents = 256;      ///< agents walking at once; more wait off the crowd (and a warning says so)
  bool autoRebuild = true;  ///< rebuild after the ticks when nav geometry appeared or went after a build
  /// Folder of built meshes, one file per scene and input (walkable geometry, obstacles, settings):
  /// a scene whose input is unchanged loads its mesh instead of building it. Empty: always build.
  std::string cacheDir;
};

class NavSystem : public WorldSystem {
 public:
  explicit NavSystem(World& world, NavSystemConfig config = {});
  ~NavSystem() override;
  const char* statsName() const override { return "nav"; }

  void afterTick(float dt) override;
  void beforeSceneUnload() override;
  void afterSceneLoad(const SceneInfo& scene) override;

  /// Gathers the geometry and builds the mesh now (a scene built in code calls it, or lets
  /// autoRebuild do it after the next ticks). False when nothing walkable was found.
  bool rebuild();
  void markGeometryDirty() { dirty_ = true; }
  /// Adds geometry from outside the module's own components (colliders) at every build.
  using Collector = std::function<void(World&, NavInputGeometry&)>;
  void addCollector(Collector c) { collectors_.push_back(std::move(c)); }
  /// Outside geometry that comes and goes (colliders): `version` changes when some of it does, and
  /// a change since the last build marks the geometry dirty, as a NavSurface switching on does.
  using GeometryVersion = std::function<uint64_t()>;
  void watchGeometry(GeometryVersion version);

  /// The settings the next build uses before a scene's overrides.
  void setBuildSettings(const NavBuildSettings& s) { config_.build = s; }
  /// The settings of the current mesh (defaults with the scene's overrides).
  const NavBuildSettings& buildSettings() const { return active_; }

  const NavMesh& mesh() const { return mesh_; }
  /// A mesh exists, or one is built after the next ticks.
  bool canPlan() const { return !mesh_.empty() || ((dirty_ || watchedChanged()) && config_.autoRebuild); }
  /// "Is there a way from here to there?": a path on the current mesh, see NavPathStatus.
  NavPathStatus calculatePath(const Vec3& from, const Vec3& to, NavPath& out) const {
    return mesh_.calculatePath(from, to, out);
  }
  bool closestPoint(const Vec3& p, Vec3& out) const { return mesh_.closestPoint(p, out); }
  /// Agents enabled in the scene (walking or waiting to get onto the mesh).
  size_t agentCount() const { return agents_.size(); }
  /// The lines the renderer draws for navigation (outlines, then paths), replacing `out`'s.
  void debugView(NavDebugView& out) const;

  // Used by NavAgent.
  void join(NavAgent& agent);
  void leave(NavAgent& agent);
  void warp(NavAgent& agent, const Vec3& onMesh);
  void stopNow(NavAgent& agent);
  float remaining(const NavAgent& agent) const;
  Vec3 velocity(const NavAgent& agent) const;

 private:
  void gather(NavInputGeometry& out);
  bool watchedChanged() const;
  bool buildOrLoad(const NavInputGeometry& geometry);
  void resetCrowd();
  void prepare(NavAgent& a);
  void follow(NavAgent& a);
  bool enterCrowd(NavAgent& a);
  void plan(NavAgent& a);
  /// A pending request that cannot be planned (no mesh under the agent) ends with no path.
  void fail(NavAgent& a);

  World& world_;
  NavSystemConfig config_;
  NavBuildSettings active_;
  std::string sceneFile_;
  nlohmann::json sceneOverrides_ = nlohmann::json::object();
  NavMesh mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<NavAgent*> agents_;
  std::vector<Collector> collectors_;
  struct Watch {
    GeometryVersion version;
    uint64_t built = 0;  // the version the current mesh was built with
  };
  std::vector<Watch> watches_;
  bool dirty_ = false;
  bool warnedFull_ = false;
};

/// Navigation through the current World's NavSystem, for game code without a handle on it.
struct Navigation {
  static NavSystem* system();
  /// Invalid when there is no World, no NavSystem or no mesh.
  static NavPathStatus calculatePath(const Vec3& from, const Vec3& to, NavPath& out);
  static bool closestPoint(const Vec3& p, Vec3& out);
};

}  // namespace tp
