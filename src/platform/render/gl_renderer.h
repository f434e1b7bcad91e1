#pragma once
// GlRenderer: the window's RenderBackend on OpenGL 3.3 core (through libepoxy). It uploads the
// generated meshes once and then, each frame, streams the frame's instances into buffers it keeps
// (grown, never shrunk) and draws: opaque meshes instanced by kind, outline shells, blob shadows,
// sprites, translucent water, see-through meshes (glass) farthest first, lines and trails, particles.
// Implementation header: GL types live here. Needs a current GL context from construction to destruction.
//
// Tuned for Mesa's software rasteriser, where vertex work and triangle setup run on the calling
// thread and the rasteriser's threads start on a frame's triangles only once they are flushed:
// the solid meshes are flushed before the see-through rest is even sent, so the two overlap; the
// many small quads (shadows, sprites, particles) are expanded into plain vertices of one buffer
// drawn in one call each; meshes small on screen get the coarse or the tiny mesh and are lit per
// vertex (their pixels only pick a colour); shader powers are multiplications. The solid meshes go
// from small to large, boxes last, under a strict depth test, so the pixels of the ground under
// everything standing on it are never shaded (the software rasteriser tests depth before shading).

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/render/render_system.h"

namespace tp {

class GlRenderer : public RenderBackend {
 public:
  /// Null, with a log line, when the context lacks what it needs (shaders that do not compile).
  static std::unique_ptr<GlRenderer> create();
  ~GlRenderer() override;

  void render(const RenderFrame& frame) override;
  void renderOverlay(const RenderFrame& frame, const Vec4& viewport) override;

  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

 private:
  GlRenderer() = default;
  bool init();
  /// Everything a frame draws after its clear.
  void drawScene(const RenderFrame& f);

  /// A buffer that frame data streams into; `capacity` bytes allocated on the GPU.
  struct Stream {
    GLuint buffer = 0;
    size_t capacity = 0;
    void upload(const void* data, size_t bytes);
  };
  struct MeshGpu {
    GLuint vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLuint vao = 0, outlineVao = 0, seeThroughVao = 0;
    Stream instances, outlineInstances, seeThroughInstances;
  };
  /// A quad corner as the quad pipeline reads it: the quads are expanded on the CPU.
  struct QuadVertex {
    float position[3];
    float corner[2];  ///< -1..1 across the quad
    float shape;      ///< a SpriteShape value
    float color[4];
  };
  struct Program {
    GLuint id = 0;
    GLint viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, fogColor = -1, fogDensity = -1,
          camPos = -1, fish = -1, outline = -1, model = -1, time = -1, waveHeight = -1, waveSpeed = -1,
          color = -1, deep = -1, seeThrough = -1;
  };

  using MeshLists = std::array<std::vector<MeshInstance>, kMeshKindCount>;
  void setupMeshVao(GLuint vao, const MeshGpu& m, GLuint instanceBuffer);
  void setupQuadVao();
  void uploadMesh(MeshGpu& m, MeshKind kind, int lod);
  void drawMeshes(const RenderFrame& f, const MeshLists& lists, std::array<MeshGpu, kMeshKindCount>& gpu,
                  const Program& p, bool outlines);
  /// Expands shadows, sprites and particles into quadVertices_ and uploads them in one go.
  void uploadQuads(const RenderFrame& f);
  /// Draws `count` quads from the `first` one of the uploaded quads.
  void drawQuads(const RenderFrame& f, size_t first, size_t count);
  void drawWater(const RenderFrame& f);
  /// The see-through layers in their sorted order, a run of one mesh kind and side per draw call.
  void drawSeeThrough(const RenderFrame& f);
  void drawRibbons(const RenderFrame& f);
  void useProgram(const Program& p, const RenderFrame& f);

  std::array<MeshGpu, kMeshKindCount> meshes_{};      // fine meshes; outlines and water use these
  std::array<MeshGpu, kMeshKindCount> farMeshes_{};   // coarse ones for what is small on screen
  std::array<MeshGpu, kMeshKindCount> tinyMeshes_{};  // and tiny ones for what is smaller still
  GLuint quadVao_ = 0, quadIbo_ = 0;
  size_t quadIndexCapacity_ = 0;  // quads the index buffer covers
  Stream quads_;
  std::vector<QuadVertex> quadVertices_;     // this frame's quads, expanded; grown, never shrunk
  std::vector<MeshInstance> seeThroughRun_;  // one run of see-through layers; grown, never shrunk
  GLuint ribbonVao_ = 0;
  Stream ribbons_;
  Program mesh_, meshFar_, water_, quad_, ribbon_;
};

}  // namespace tp
