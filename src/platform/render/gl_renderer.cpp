#include "platform/render/gl_renderer.h"

#include <spdlog/spdlog.h>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl_shaders.h"
#include "platform/render/mesh_gen.h"

namespace tp {
namespace {

static_assert(sizeof(MeshInstance) == 24 * sizeof(float), "instance layout the mesh VAO reads");
static_assert(sizeof(QuadInstance) == 16 * sizeof(float), "instance layout the quad VAO reads");
static_assert(offsetof(RibbonVertex, dashed) == offsetof(RibbonVertex, u) + sizeof(float));

GLuint compile(GLenum kind, const char* source, const char* name) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    spdlog::error("render: the {} shader of the {} pipeline does not compile: {}",
                  kind == GL_VERTEX_SHADER ? "vertex" : "fragment", name, log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const char* vs, const char* fs, const char* name) {
  const GLuint v = compile(GL_VERTEX_SHADER, vs, name), f = compile(GL_FRAGMENT_SHADER, fs, name);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    spdlog::error("render: the {} pipeline does not link: {}", name, log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void attribute(GLuint index, GLint size, GLsizei stride, size_t offset, GLuint divisor) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(index, divisor);
}

void setVec3(GLint loc, const Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }
void setVec4(GLint loc, const Vec4& v) { glUniform4f(loc, v.x, v.y, v.z, v.w); }

}  // namespace

void GlRenderer::Stream::upload(const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // orphan last frame's storage so the driver need not wait for draws still reading it
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

std::unique_ptr<GlRenderer> GlRenderer::create() {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  if (!r->init()) return nullptr;
  return r;
}

bool GlRenderer::init() {
  mesh_.id = link(gl_shaders::kMeshVertex, gl_shaders::kMeshFragment, "mesh");
  water_.id = link(gl_shaders::kWaterVertex, gl_shaders::kWaterFragment, "water");
  quad_.id = link(gl_shaders::kQuadVertex, gl_shaders::kQuadFragment, "sprite");
  ribbon_.id = link(gl_shaders::kRibbonVertex, gl_shaders::kRibbonFragment, "line");
  if (!mesh_.id || !water_.id || !quad_.id || !ribbon_.id) return false;
  for (Program* p : {&mesh_, &water_, &quad_, &ribbon_}) {
    p->viewProj = glGetUniformLocation(p->id, "uViewProj");
    p->lightDir = glGetUniformLocation(p->id, "uLightDir");
    p->lightColor = glGetUniformLocation(p->id, "uLightColor");
    p->ambient = glGetUniformLocation(p->id, "uAmbient");
    p->fogColor = glGetUniformLocation(p->id, "uFogColor");
    p->fogDensity = glGetUniformLocation(p->id, "uFogDensity");
    p->camPos = glGetUniformLocation(p->id, "uCamPos");
    p->fish = glGetUniformLocation(p->id, "uFish");
    p->outline = glGetUniformLocation(p->id, "uOutline");
    p->model = glGetUniformLocation(p->id, "uModel");
    p->time = glGetUniformLocation(p->id, "uTime");
    p->waveHeight = glGetUniformLocation(p->id, "uWaveHeight");
    p->waveSpeed = glGetUniformLocation(p->id, "uWaveSpeed");
    p->color = glGetUniformLocation(p->id, "uColor");
    p->deep = glGetUniformLocation(p->id, "uDeep");
  }

  for (int k = 0; k < kMeshKindCount; ++k) {
    uploadMesh(meshes_[k], static_cast<MeshKind>(k), 0);
    uploadMesh(farMeshes_[k], static_cast<MeshKind>(k), 1);
  }
  // Water is drawn one surface at a time, never instanced: no per-instance attributes to read.
  glBindVertexArray(meshes_[static_cast<int>(MeshKind::Water)].vao);
  for (GLuint a = 3; a <= 8; ++a) glDisableVertexAttribArray(a);

  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  for (QuadBatch* q : {&shadows_, &sprites_, &particles_}) setupQuadVao(*q);

  glGenVertexArrays(1, &ribbonVao_);
  glGenBuffers(1, &ribbons_.buffer);
  glBindVertexArray(ribbonVao_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbons_.buffer);
  const auto stride = static_cast<GLsizei>(sizeof(RibbonVertex));
  attribute(0, 3, stride, offsetof(RibbonVertex, position), 0);
  attribute(1, 4, stride, offsetof(RibbonVertex, color), 0);
  attribute(2, 2, stride, offsetof(RibbonVertex, u), 0);
  glBindVertexArray(0);
  return glGetError() == GL_NO_ERROR;
}

void GlRenderer::uploadMesh(MeshGpu& m, MeshKind kind, int lod) {
  const MeshData data = makeMesh(kind, lod);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.instances.buffer);
  glGenBuffers(1, &m.outlineInstances.buffer);
  glGenVertexArrays(1, &m.vao);
  glGenVertexArrays(1, &m.outlineVao);
  setupMeshVao(m.vao, m, m.instances.buffer);
  setupMeshVao(m.outlineVao, m, m.outlineInstances.buffer);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(m.outlineVao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
}

void GlRenderer::setupMeshVao(GLuint vao, const MeshGpu& m, GLuint instanceBuffer) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  const auto vs = static_cast<GLsizei>(sizeof(MeshVertex));
  attribute(0, 3, vs, offsetof(MeshVertex, position), 0);
  attribute(1, 3, vs, offsetof(MeshVertex, normal), 0);
  attribute(2, 1, vs, offsetof(MeshVertex, paint), 0);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const auto is = static_cast<GLsizei>(sizeof(MeshInstance));
  for (int c = 0; c < 4; ++c) attribute(3 + c, 4, is, offsetof(MeshInstance, model) + sizeof(Vec4) * c, 1);
  attribute(7, 4, is, offsetof(MeshInstance, color), 1);
  attribute(8, 4, is, offsetof(MeshInstance, params), 1);
  glBindVertexArray(0);
}

void GlRenderer::setupQuadVao(QuadBatch& q) {
  glGenVertexArrays(1, &q.vao);
  glGenBuffers(1, &q.instances.buffer);
  glBindVertexArray(q.vao);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  attribute(0, 2, 2 * sizeof(float), 0, 0);
  glBindBuffer(GL_ARRAY_BUFFER, q.instances.buffer);
  const auto is = static_cast<GLsizei>(sizeof(QuadInstance));
  attribute(1, 4, is, offsetof(QuadInstance, centre), 1);
  attribute(2, 4, is, offsetof(QuadInstance, axisX), 1);
  attribute(3, 4, is, offsetof(QuadInstance, axisY), 1);
  attribute(4, 4, is, offsetof(QuadInstance, color), 1);
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  for (auto* set : {&meshes_, &farMeshes_})
    for (MeshGpu& m : *set) {
      GLuint bufs[] = {m.vbo, m.ibo, m.instances.buffer, m.outlineInstances.buffer};
      glDeleteBuffers(4, bufs);
      GLuint vaos[] = {m.vao, m.outlineVao};
      glDeleteVertexArrays(2, vaos);
    }
  for (QuadBatch* q : {&shadows_, &sprites_, &particles_}) {
    glDeleteBuffers(1, &q->instances.buffer);
    glDeleteVertexArrays(1, &q->vao);
  }
  glDeleteBuffers(1, &quadVbo_);
  glDeleteBuffers(1, &ribbons_.buffer);
  glDeleteVertexArrays(1, &ribbonVao_);
  for (Program* p : {&mesh_, &water_, &quad_, &ribbon_})
    if (p->id) glDeleteProgram(p->id);
}

void GlRenderer::useProgram(const Program& p, const RenderFrame& f) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
  if (p.lightDir >= 0) setVec3(p.lightDir, f.light.direction);
  if (p.lightColor >= 0) setVec3(p.lightColor, f.light.color);
  if (p.ambient >= 0) setVec3(p.ambient, f.light.ambient);
  if (p.fogColor >= 0) setVec3(p.fogColor, f.light.fogColor);
  if (p.fogDensity >= 0) glUniform1f(p.fogDensity, f.light.fogDensity);
  if (p.camPos >= 0) setVec3(p.camPos, f.cameraPosition);
  if (p.time >= 0) glUniform1f(p.time, f.time);
}

void GlRenderer::render(const RenderFrame& f) {
  glViewport(0, 0, static_cast<GLsizei>(f.screen.x), static_cast<GLsizei>(f.screen.y));
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!f.hasCamera) return;

  // 1. solid meshes, then their outline shells behind them (front faces culled: only the rim shows)
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // the view flips Z (see Camera::viewMatrix), so outward faces turn clockwise
  glCullFace(GL_BACK);
  drawMeshes(f, false);
  glCullFace(GL_FRONT);
  drawMeshes(f, true);
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);

  // 2. everything see-through: no depth writes, farthest layer kinds first
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -4);  // shadows and ground markers lie on the ground without fighting it
  drawQuads(f, shadows_, f.shadows.data(), f.shadows.size());
  drawQuads(f, sprites_, f.sprites.data(), f.sprites.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  drawWater(f);
  drawRibbons(f);
  drawQuads(f, particles_, f.particles.data(), f.particles.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void GlRenderer::drawMeshes(const RenderFrame& f, bool outlines) {
  bool programSet = false;
  auto drawLists = [&](const std::array<std::vector<MeshInstance>, kMeshKindCount>& lists,
                       std::array<MeshGpu, kMeshKindCount>& gpu) {
    for (int k = 0; k < kMeshKindCount; ++k) {
      const auto& list = lists[k];
      if (list.empty()) continue;
      if (!programSet) {
        useProgram(mesh_, f);
        glUniform1i(mesh_.outline, outlines ? 1 : 0);
        programSet = true;
      }
      MeshGpu& m = gpu[k];
      (outlines ? m.outlineInstances : m.instances).upload(list.data(), list.size() * sizeof(MeshInstance));
      glUniform1i(mesh_.fish, k == static_cast<int>(MeshKind::FishBody) ? 1 : 0);
      glBindVertexArray(outlines ? m.outlineVao : m.vao);
      glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                              static_cast<GLsizei>(list.size()));
    }
  };
  if (outlines) {
    drawLists(f.outlines, meshes_);
    return;
  }
  drawLists(f.meshes, meshes_);
  drawLists(f.farMeshes, farMeshes_);
}

void GlRenderer::drawQuads(const RenderFrame& f, QuadBatch& batch, const void* data, size_t count) {
  if (count == 0) return;
  useProgram(quad_, f);
  batch.instances.upload(data, count * sizeof(QuadInstance));
  glBindVertexArray(batch.vao);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
}

void GlRenderer::drawWater(const RenderFrame& f) {
  if (f.water.empty()) return;
  useProgram(water_, f);
  const MeshGpu& m = meshes_[static_cast<int>(MeshKind::Water)];
  glBindVertexArray(m.vao);
  // the water mesh's VAO also has instance attributes; the water shader reads none of them
  for (const WaterDraw& w : f.water) {
    glUniformMatrix4fv(water_.model, 1, GL_FALSE, glm::value_ptr(w.model));
    setVec4(water_.color, w.color);
    setVec4(water_.deep, w.deepColor);
    glUniform1f(water_.waveHeight, w.waveHeight);
    glUniform1f(water_.waveSpeed, w.waveSpeed);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr);
  }
}

void GlRenderer::drawRibbons(const RenderFrame& f) {
  if (f.ribbons.empty()) return;
  useProgram(ribbon_, f);
  ribbons_.upload(f.ribbons.data(), f.ribbons.size() * sizeof(RibbonVertex));
  glBindVertexArray(ribbonVao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.ribbons.size()));
}

}  // namespace tp
