#pragma once
// The generated meshes the renderer draws (there are no model files): unit-sized shapes built once on
// the CPU and uploaded once. Triangles face outwards (counter-clockwise seen from outside).

#include <cstdint>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/math.h"

namespace tp {

/// What a vertex is painted with: the instance colour or one of the fixed details (fish eyes).
enum class Paint : uint8_t { Body = 0, White = 1, Dark = 2, Shade = 3 };

struct MeshVertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  float paint = 0;  ///< a Paint value
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  ///< triangles
};

/// Level of detail: far meshes cover few pixels, so they get far fewer vertices (the software
/// rasteriser shades every vertex and sets up every triangle of every instance on the thread that
/// draws). 0 is the full mesh, 1 the coarse one, 2 the tiny one for a dozen pixels or so.
inline constexpr int kLodCount = 3;

/// The unit mesh of a kind at a level of detail (0 to kLodCount - 1); Water is a finely divided
/// plane so the waves can bend it, at every level.
MeshData makeMesh(MeshKind kind, int lod = 0);

}  // namespace tp
