#pragma once
// How a nav mesh is built: the voxel size and the agent it is carved for. The defaults fit a
// human-sized customer. A scene file may override any of them under "settings": {"nav": {...}}.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace tp {

template <class T>
class Fields;

enum class NavPartition { Watershed, Monotone, Layers };

struct NavBuildSettings {
  float cellSize = 0.2f;     ///< metres, horizontal voxel size; 0.05-1
  float cellHeight = 0.1f;   ///< metres, vertical voxel size; 0.05-1
  float agentRadius = 0.4f;  ///< metres kept clear of walls and obstacles
  float agentHeight = 1.8f;  ///< metres of headroom a walkable spot needs
  float maxClimb = 0.4f;     ///< metres, highest step an agent walks up
  float maxSlope = 45.0f;    ///< degrees, steepest walkable ground; 0-89
  float tileSize =
      50.0f;  ///< metres per tile side (tiles build in parallel); 0 builds one tile over the whole world
  float maxEdgeLength = 12.0f;  ///< metres, longest polygon edge along a border
  float minRegionArea = 1.0f;   ///< square metres; smaller walkable islands are dropped
  /// Watershed gives the roundest polygons; Monotone builds fastest; Layers only with tiles (one
  /// big Layers tile takes seconds).
  NavPartition partition = NavPartition::Watershed;

  static void describe(Fields<NavBuildSettings>& f);

  /// These settings with the keys of `overrides` (a scene file's "nav" settings) applied. Bad
  /// content is logged naming `file`, the key and the fix, and leaves these settings unchanged.
  NavBuildSettings overridden(const nlohmann::json& overrides, const std::string& file) const;
  /// Clamps out-of-range values into range, logging each fix (the mesh must still build).
  void sanitize(const std::string& origin);
};

}  // namespace tp
