#pragma once
// NavGeometrySource: anything in a scene that adds walkable ground or obstacles to the nav mesh.
// NavSystem asks every active, enabled source when it builds; the source owns its shape, the
// system only reads it at build time (moving a source later needs NavSystem::rebuild()).

namespace tp {

struct NavInputGeometry;

class NavGeometrySource {
 public:
  virtual ~NavGeometrySource() = default;
  /// Appends this source's world-space triangles and obstacle prisms.
  virtual void collect(NavInputGeometry& out) const = 0;
};

}  // namespace tp
