#pragma once
// RenderFrame: everything one frame draws, gathered from the live components on the CPU side with
// no GL in sight. The render system rebuilds it each frame into the same vectors (cleared, never
// shrunk), so a steady scene allocates nothing; the GL backend only uploads and draws it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/color.h"
#include "platform/scene/math.h"

namespace tp {

class Camera;

/// One mesh drawn: the unit mesh's model matrix, its colour and its shading parameters.
struct MeshInstance {
  Mat4 model{1};
  Vec4 color{1};
  /// x emission 0-1, y grey below this world height, z fish fright 0-1, w the highlight colour
  /// (_SpecColor times its alpha) packed by packHighlight
  Vec4 params{0};
};

/// The highlight colour in one float, so a mesh instance stays 24 floats: 8 bits a channel,
/// r + 256 g + 65536 b with each 0-255 (exact in a float, which holds integers below 2^24).
/// Channels are clamped to 0-1 first.
float packHighlight(Vec3 rgb);
Vec3 unpackHighlight(float packed);

/// A flat quad centred at `centre` spanning ±axisX and ±axisY (half extents), in an authored shape.
struct QuadInstance {
  Vec3 centre{0};
  float shape = 0;  ///< a SpriteShape value
  Vec3 axisX{0.5f, 0, 0};
  float pad0 = 0;
  Vec3 axisY{0, 0, 0.5f};
  float pad1 = 0;
  Vec4 color{1};
};

/// A corner of a line or trail band.
struct RibbonVertex {
  Vec3 position{0};
  Vec4 color{1};
  float u = 0;       ///< along the band in dash lengths, texture offset included
  float dashed = 0;  ///< 1 draws every other dash length
};

/// Which faces of a see-through mesh a layer draws: its far side seen from inside (back faces) or
/// its near side (front faces).
enum class SeeThroughSide : uint8_t { Back, Front };

/// One layer of a see-through mesh (a material colour with alpha below 1: glass, water bags).
/// Solid meshes are drawn first; these follow, farthest layer first, without writing depth. Each
/// mesh gives two layers, its far side and its near side, placed at the depth of the mesh's
/// centre plus and minus its half extent along the view: so whatever sits inside a glass box lies
/// between the box's far wall and its near wall in the order, as it does in the world.
struct SeeThroughDraw {
  MeshInstance instance;
  MeshKind kind = MeshKind::Box;
  SeeThroughSide side = SeeThroughSide::Back;
  float depth = 0;  ///< metres from the camera along the view: the sort key, largest first
};

struct WaterDraw {
  Mat4 model{1};
  Vec4 color{1};
  Vec4 deepColor{1};
  float waveHeight = 0.1f;
  float waveSpeed = 1;
};

/// A text or bar placed on the screen (ImGui pixels: origin top-left).
struct ScreenLabel {
  const std::string* text = nullptr;  ///< the label's own text, alive for the frame
  Vec2 centre{0};
  float pixelHeight = 16;
  Color color, outline;
  float depth = 0;  ///< metres from the camera; far ones are drawn first
};
struct ScreenBar {
  Vec2 centre{0};
  Vec2 pixelSize{0};
  float fill = 1;
  Color fillColor, backColor;
  float depth = 0;
};

struct FrameLighting {
  Vec3 direction{0.35f, -0.85f, 0.4f};  ///< the way the sunlight travels (unit)
  Vec3 color{1, 0.97f, 0.9f};
  Vec3 ambient{0.55f, 0.6f, 0.68f};
  Vec3 fogColor{0.75f, 0.9f, 0.97f};
  float fogDensity = 0.008f;
};

struct RenderFrame {
  bool hasCamera = false;
  Mat4 view{1}, projection{1}, viewProjection{1};
  Vec3 cameraPosition{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0};
  Vec2 screen{540, 960};  ///< pixels
  Color clearColor;
  FrameLighting light;
  float time = 0;  ///< seconds, for waves

  std::array<std::vector<MeshInstance>, kMeshKindCount> meshes;  ///< opaque, by mesh kind
  std::array<std::vector<MeshInstance>, kMeshKindCount>
      farMeshes;  ///< the same, small on screen: coarse mesh
  std::array<std::vector<MeshInstance>, kMeshKindCount> tinyMeshes;  ///< smaller still: the tiny mesh
  std::array<std::vector<MeshInstance>, kMeshKindCount> outlines;    ///< inflated shells, params.x = width
  std::vector<QuadInstance> shadows;                                 ///< blob shadows on the ground
  std::vector<QuadInstance> sprites;
  std::vector<QuadInstance> particles;  ///< camera-facing
  std::vector<RibbonVertex> ribbons;    ///< triangles, 3 vertices each
  std::vector<WaterDraw> water;
  std::vector<SeeThroughDraw> seeThrough;  ///< sorted farthest first
  std::vector<ScreenLabel> labels;
  std::vector<ScreenBar> bars;

  size_t meshCount() const;
  void clear();
};

struct FrameSettings {
  float groundHeight = 0.02f;  ///< metres: where blob shadows lie
  Vec3 shakeOffset{0};         ///< metres, added to the camera position
  bool cull = true;            ///< skip meshes wholly outside the view
  float farPixels = 48;        ///< meshes narrower than this on screen use the coarse mesh
  float tinyPixels = 20;       ///< and narrower than this the tiny one (bounding sphere, pixels)
};

/// Gathers the live components seen by `camera` into `out` (cleared first).
void buildFrame(const Camera& camera, const FrameSettings& settings, float time, RenderFrame& out);

}  // namespace tp
