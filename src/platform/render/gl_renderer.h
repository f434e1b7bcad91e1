#pragma once
// GlRenderer: the window's RenderBackend on OpenGL 3.3 core (through libepoxy). It uploads the
// generated meshes once and then, each frame, streams the frame's instances into buffers it keeps
// (grown, never shrunk) and draws: opaque meshes instanced by kind, outline shells, blob shadows,
// sprites, translucent water, particles, lines and trails. Implementation header: GL types live here.
// Needs a current GL context from construction to destruction.

#include <epoxy/gl.h>

#include <array>
#include <memory>

#include "platform/render/render_system.h"

namespace tp {

class GlRenderer : public RenderBackend {
 public:
  /// Null, with a log line, when the context lacks what it needs (shaders that do not compile).
  static std::unique_ptr<GlRenderer> create();
  ~GlRenderer() override;

  void render(const RenderFrame& frame) override;

  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

 private:
  GlRenderer() = default;
  bool init();

  /// A buffer that frame data streams into; `capacity` bytes allocated on the GPU.
  struct Stream {
    GLuint buffer = 0;
    size_t capacity = 0;
    void upload(const void* data, size_t bytes);
  };
  struct MeshGpu {
    GLuint vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLuint vao = 0, outlineVao = 0;
    Stream instances, outlineInstances;
  };
  struct QuadBatch {
    GLuint vao = 0;
    Stream instances;
  };
  struct Program {
    GLuint id = 0;
    GLint viewProj = -1, lightDir = -1, lightColor = -1, ambient = -1, fogColor = -1, fogDensity = -1,
          camPos = -1, fish = -1, outline = -1, model = -1, time = -1, waveHeight = -1, waveSpeed = -1,
          color = -1, deep = -1;
  };

  void setupMeshVao(GLuint vao, const MeshGpu& m, GLuint instanceBuffer);
  void setupQuadVao(QuadBatch& q);
  void drawMeshes(const RenderFrame& f, bool outlines);
  void uploadMesh(MeshGpu& m, MeshKind kind, int lod);
  void drawQuads(const RenderFrame& f, QuadBatch& batch, const void* data, size_t count);
  void drawWater(const RenderFrame& f);
  void drawRibbons(const RenderFrame& f);
  void useProgram(const Program& p, const RenderFrame& f);

  std::array<MeshGpu, kMeshKindCount> meshes_{};     // fine meshes; outlines and water use these
  std::array<MeshGpu, kMeshKindCount> farMeshes_{};  // coarse ones for what is small on screen
  GLuint quadVbo_ = 0;
  QuadBatch shadows_, sprites_, particles_;
  GLuint ribbonVao_ = 0;
  Stream ribbons_;
  Program mesh_, water_, quad_, ribbon_;
};

}  // namespace tp
