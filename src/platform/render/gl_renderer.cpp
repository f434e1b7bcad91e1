/*
 * Draws a RenderFrame with OpenGL: its instance lists are copied into streaming buffers, and
 * vertex arrays set up once tell the shaders how to read them. create() hands out a renderer after
 * init() has linked the five pipelines, built the meshes at three levels of detail and recorded
 * the vertex layouts. render() clears the screen and renderOverlay() clears the depth of one
 * rectangle; both then go through drawScene(), which draws the solid meshes first and the blended
 * layers after. The draw helpers rely on the depth, blend and cull state that drawScene() has set,
 * so the order of its calls matters.
 */
#include "platform/render/gl_renderer.h"

#include <spdlog/spdlog.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/render/gl_shaders.h"
#include "platform/render/mesh_gen.h"

namespace tp {
namespace {

// 16 floats of model matrix, 4 of colour and 4 of params make 24, or 96 bytes. The lists are
// copied to the GPU as raw memory, so a new field needs a matching attribute in setupMeshVao and
// in the shader.
static_assert(sizeof(MeshInstance) == 24 * sizeof(float), "instance layout the mesh VAO reads");
// The ribbon shader takes u and dashed together as one vec2 (attribute 2), so they must sit side
// by side.
static_assert(offsetof(RibbonVertex, dashed) == offsetof(RibbonVertex, u) + sizeof(float));

// GL joins the source strings in the order given, so the "#version" piece has to come first and a
// piece must follow those whose functions it calls. Returns 0 on failure, which is no valid shader
// name, so the caller can test it as a flag.
GLuint compile(GLenum kind, std::initializer_list<const char*> sources, const char* name) {
  GLuint s = glCreateShader(kind);
  const std::vector<const char*> parts(sources);
  glShaderSource(s, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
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

// Both stages are compiled before either result is tested, so one start logs the errors of both.
GLuint link(std::initializer_list<const char*> vs, std::initializer_list<const char*> fs, const char* name) {
  const GLuint v = compile(GL_VERTEX_SHADER, vs, name), f = compile(GL_FRAGMENT_SHADER, fs, name);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // The linked program still has the shaders attached, so this just marks them; GL frees them when
  // the program itself goes.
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

// GL records the buffer now bound to GL_ARRAY_BUFFER into the vertex array now bound, so both must
// be bound before the call. Divisor 0 steps the attribute per vertex, 1 per instance.
void attribute(GLuint index, GLint size, GLsizei stride, size_t offset, GLuint divisor) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(index, divisor);
}

void setVec3(GLint loc, const Vec3& v) {
  glUniform3f(loc, v.x, v.y, v.z);
}
void setVec4(GLint loc, const Vec4& v) {
  glUniform4f(loc, v.x, v.y, v.z, v.w);
}

}  // namespace

// The buffer keeps its name when its storage is replaced, so the vertex arrays that refer to it
// need no new setup.
void GlRenderer::Stream::upload(const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) {
    // Doubling keeps a slowly growing list from raising the capacity every frame: with 1000 bytes
    // held, a request for 1200 makes it 2000, while one for 5000 makes it 5000.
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
  // On failure the half-built renderer is destroyed here. Its destructor copes because GL names
  // not yet created are 0, and GL ignores a request to delete 0.
  if (!r->init()) return nullptr;
  return r;
}

bool GlRenderer::init() {
  namespace sh = gl_shaders;
  const char* h = "#version 330 core\n";
  mesh_.id = link({h, sh::kMeshInstanceCommon, sh::kMeshVertex},
                  {h, sh::kMeshPaint, sh::kMeshLighting, sh::kMeshFragment}, "mesh");
  meshFar_.id = link({h, sh::kMeshInstanceCommon, sh::kMeshPaint, sh::kMeshLighting, sh::kMeshFarVertex},
                     {h, sh::kMeshFarFragment}, "far mesh");
  water_.id = link({sh::kWaterVertex}, {sh::kWaterFragment}, "water");
  quad_.id = link({sh::kQuadVertex}, {sh::kQuadFragment}, "sprite");
  ribbon_.id = link({sh::kRibbonVertex}, {sh::kRibbonFragment}, "line");
  if (!mesh_.id || !meshFar_.id || !water_.id || !quad_.id || !ribbon_.id) return false;
  // One set of names serves the five pipelines. Where a pipeline has no such uniform the location
  // is -1, which useProgram tests for.
  for (Program* p : {&mesh_, &meshFar_, &water_, &quad_, &ribbon_}) {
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
    p->seeThrough = glGetUniformLocation(p->id, "uSeeThrough");
  }

  for (int k = 0; k < kMeshKindCount; ++k) {
    uploadMesh(meshes_[k], static_cast<MeshKind>(k), 0);
    uploadMesh(farMeshes_[k], static_cast<MeshKind>(k), 1);
    uploadMesh(tinyMeshes_[k], static_cast<MeshKind>(k), 2);
  }
  // Water is drawn one surface at a time, never instanced: no per-instance attributes to read.
  glBindVertexArray(meshes_[static_cast<int>(MeshKind::Water)].vao);
  // Attributes 3 to 8 are the matrix columns, colour and params that setupMeshVao enabled, so this
  // must come after the uploadMesh loop. It changes the one vertex array that drawWater binds.
  for (GLuint a = 3; a <= 8; ++a) glDisableVertexAttribArray(a);

  setupQuadVao();

  glGenVertexArrays(1, &ribbonVao_);
  glGenBuffers(1, &ribbons_.buffer);
  glBindVertexArray(ribbonVao_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbons_.buffer);
  const auto stride = static_cast<GLsizei>(sizeof(RibbonVertex));
  attribute(0, 3, stride, offsetof(RibbonVertex, position), 0);
  attribute(1, 4, stride, offsetof(RibbonVertex, color), 0);
  attribute(2, 2, stride, offsetof(RibbonVertex, u), 0);
  glBindVertexArray(0);
  // Errors raised by the buffer and vertex array calls above end up here too, so a failed
  // allocation also makes create() return null.
  return glGetError() == GL_NO_ERROR;
}

// The three vertex arrays share one vertex and one index buffer, but each reads its own instance
// buffer, so the solid, outline and see-through lists of one kind do not overwrite one another.
// Indices are 16 bits wide, so a mesh can address at most 65536 vertices.
void GlRenderer::uploadMesh(MeshGpu& m, MeshKind kind, int lod) {
  const MeshData data = makeMesh(kind, lod);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.instances.buffer);
  glGenBuffers(1, &m.outlineInstances.buffer);
  glGenBuffers(1, &m.seeThroughInstances.buffer);
  glGenVertexArrays(1, &m.vao);
  glGenVertexArrays(1, &m.outlineVao);
  glGenVertexArrays(1, &m.seeThroughVao);
  setupMeshVao(m.vao, m, m.instances.buffer);
  setupMeshVao(m.outlineVao, m, m.outlineInstances.buffer);
  setupMeshVao(m.seeThroughVao, m, m.seeThroughInstances.buffer);
  glBindVertexArray(m.vao);
  // The index buffer binding is stored in the vertex array, unlike the GL_ARRAY_BUFFER binding. It
  // is therefore bound while m.vao is bound, and again for the other two below; without that their
  // draws would have no indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  for (GLuint vao : {m.outlineVao, m.seeThroughVao}) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  }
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
  // An attribute holds at most four floats, so the matrix is split: its columns go to locations 3,
  // 4, 5 and 6, at 0, 16, 32 and 48 bytes from model, and the shader joins them again.
  for (int c = 0; c < 4; ++c) attribute(3 + c, 4, is, offsetof(MeshInstance, model) + sizeof(Vec4) * c, 1);
  attribute(7, 4, is, offsetof(MeshInstance, color), 1);
  attribute(8, 4, is, offsetof(MeshInstance, params), 1);
  glBindVertexArray(0);
}

// The index buffer stays empty here; uploadQuads fills it when the first quads arrive.
void GlRenderer::setupQuadVao() {
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quads_.buffer);
  glGenBuffers(1, &quadIbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quads_.buffer);
  const auto vs = static_cast<GLsizei>(sizeof(QuadVertex));
  attribute(0, 3, vs, offsetof(QuadVertex, position), 0);
  attribute(1, 2, vs, offsetof(QuadVertex, corner), 0);
  attribute(2, 1, vs, offsetof(QuadVertex, shape), 0);
  attribute(3, 4, vs, offsetof(QuadVertex, color), 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);  // the VAO keeps it
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  for (auto* set : {&meshes_, &farMeshes_, &tinyMeshes_})
    for (MeshGpu& m : *set) {
      GLuint bufs[] = {m.vbo, m.ibo, m.instances.buffer, m.outlineInstances.buffer,
                       m.seeThroughInstances.buffer};
      glDeleteBuffers(5, bufs);
      GLuint vaos[] = {m.vao, m.outlineVao, m.seeThroughVao};
      glDeleteVertexArrays(3, vaos);
    }
  glDeleteBuffers(1, &quads_.buffer);
  glDeleteBuffers(1, &quadIbo_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteBuffers(1, &ribbons_.buffer);
  glDeleteVertexArrays(1, &ribbonVao_);
  for (Program* p : {&mesh_, &meshFar_, &water_, &quad_, &ribbon_})
    if (p->id) glDeleteProgram(p->id);
}

// Uniform values are stored per program and glUniform acts on the one in use, so glUseProgram
// comes first. The view-projection needs no test because the five vertex shaders all read it. glm
// stores matrices by column as GL expects, hence no transpose.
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
  // glClear obeys both the scissor box and the depth mask. A scissor left on would clear just a
  // part of the screen, and a mask left off would keep last frame's depths.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!f.hasCamera) return;
  drawScene(f);
}

void GlRenderer::renderOverlay(const RenderFrame& f, const Vec4& viewport) {
  if (!f.hasCamera) return;
  const auto x = static_cast<GLint>(viewport.x), y = static_cast<GLint>(viewport.y);
  const auto w = static_cast<GLsizei>(viewport.z), h = static_cast<GLsizei>(viewport.w);
  // Whatever the HUD left bound goes: the overlay draws with the scene's own state.
  glUseProgram(0);
  glViewport(x, y, w, h);
  // The viewport does not limit glClear, the scissor does; without it the depth clear would reach
  // the whole screen.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);  // its own depth; the panel's colours stay behind it
  drawScene(f);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, static_cast<GLsizei>(f.screen.x), static_cast<GLsizei>(f.screen.y));
}

void GlRenderer::drawScene(const RenderFrame& f) {
  // 1. solid meshes, then their outline shells behind them (front faces culled: only the rim shows).
  // A pixel is shaded only when nothing drawn before it is nearer: the small meshes go first (the
  // coarse ones, then the fine ones from the smallest, see buildFrame and drawMeshes) and the
  // ground last, and on a tie the first drawn stays (a marker lying on the ground).
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // the view flips Z (see Camera::viewMatrix), so outward faces turn clockwise
  glCullFace(GL_BACK);
  drawMeshes(f, f.tinyMeshes, tinyMeshes_, meshFar_, false);
  drawMeshes(f, f.farMeshes, farMeshes_, meshFar_, false);
  drawMeshes(f, f.meshes, meshes_, mesh_, false);
  // From here equal depths pass as well, and this stays in force for the blended layers until the
  // next drawScene.
  glDepthFunc(GL_LEQUAL);
  glCullFace(GL_FRONT);
  drawMeshes(f, f.outlines, meshes_, mesh_, true);
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
  // The rasteriser's threads start on the solid meshes now, while the rest is still being sent.
  glFlush();

  // 2. everything see-through: no depth writes, farthest layer kinds first
  uploadQuads(f);
  // Start positions in the shared quad buffer, which uploadQuads fills in the order shadows,
  // sprites, particles. With 3 shadows and 5 sprites, the sprites start at quad 3 and the
  // particles at quad 8.
  const size_t sprites = f.shadows.size(), particles = sprites + f.sprites.size();
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: a layer of alpha 0.5 over 1
  // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended layers are still hidden by nearer solid meshes but not by one another, so the order of
  // the calls below decides what ends up on top, particles last.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -4);  // shadows and ground markers lie on the ground without fighting it
  drawQuads(f, 0, f.shadows.size());
  drawQuads(f, sprites, f.sprites.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  drawWater(f);
  drawSeeThrough(f);
  drawRibbons(f);
  drawQuads(f, particles, f.particles.size());
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

void GlRenderer::drawMeshes(const RenderFrame& f, const MeshLists& lists,
                            std::array<MeshGpu, kMeshKindCount>& gpu, const Program& p, bool outlines) {
  bool programSet = false;
  // boxes last: the ground, the boardwalk and the sea floor are boxes, under everything else
  for (int i = 1; i <= kMeshKindCount; ++i) {
    // Counting from 1 and wrapping puts kind 0 at the end: three kinds would go 1, 2, 0. The order
    // of MeshKind therefore matters here.
    const int k = i % kMeshKindCount;
    const auto& list = lists[k];
    if (list.empty()) continue;
    // The program is bound at the first list that has something in it, so an empty pass makes no
    // GL calls.
    if (!programSet) {
      useProgram(p, f);
      if (p.outline >= 0) glUniform1i(p.outline, outlines ? 1 : 0);
      programSet = true;
    }
    MeshGpu& m = gpu[k];
    (outlines ? m.outlineInstances : m.instances).upload(list.data(), list.size() * sizeof(MeshInstance));
    // Set again for each kind, since the uniform would otherwise keep the value of the kind drawn
    // before and bend other meshes into the fright pose.
    glUniform1i(p.fish, k == static_cast<int>(MeshKind::FishBody) ? 1 : 0);
    glBindVertexArray(outlines ? m.outlineVao : m.vao);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(list.size()));
  }
}

void GlRenderer::uploadQuads(const RenderFrame& f) {
  const size_t total = f.shadows.size() + f.sprites.size() + f.particles.size();
  if (total == 0) return;
  quadVertices_.resize(total * 4);
  QuadVertex* v = quadVertices_.data();
  static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto* list : {&f.shadows, &f.sprites, &f.particles})
    for (const QuadInstance& q : *list)
      for (const auto& c : kCorners) {
        // The axes reach from the centre to the edges, so they are half the quad's width and
        // height: corner (1, -1) is centre + axisX - axisY.
        const Vec3 p = q.centre + q.axisX * c[0] + q.axisY * c[1];
        *v++ = {{p.x, p.y, p.z}, {c[0], c[1]}, q.shape, {q.color.r, q.color.g, q.color.b, q.color.a}};
      }
  // Must be bound before the index upload below, because GL_ELEMENT_ARRAY_BUFFER then means this
  // vertex array's own buffer, quadIbo_.
  glBindVertexArray(quadVao_);
  quads_.upload(quadVertices_.data(), quadVertices_.size() * sizeof(QuadVertex));
  if (total > quadIndexCapacity_) {
    // quad q is corners 4q..4q+3; written once for the most quads seen so far
    quadIndexCapacity_ = std::max(total, quadIndexCapacity_ * 2);
    // The pattern is the same whatever the quads hold, so it is rewritten only on growth: room for
    // 100 quads and a frame of 130 gives room for 200.
    std::vector<GLuint> indices(quadIndexCapacity_ * 6);
    for (size_t q = 0; q < quadIndexCapacity_; ++q) {
      const auto b = static_cast<GLuint>(q * 4);
      // Two triangles sharing a diagonal: quad 2 owns vertices 8 to 11 and becomes 8, 9, 10 and 8,
      // 10, 11.
      const GLuint quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy_n(quad, 6, indices.data() + q * 6);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
  }
}

void GlRenderer::drawQuads(const RenderFrame& f, size_t first, size_t count) {
  if (count == 0) return;
  useProgram(quad_, f);
  glBindVertexArray(quadVao_);
  // The start is a byte offset into the index buffer: six indices of 4 bytes a quad, so starting
  // at quad 10 skips 240 bytes.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(first * 6 * sizeof(GLuint)));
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

void GlRenderer::drawSeeThrough(const RenderFrame& f) {
  if (f.seeThrough.empty()) return;
  useProgram(mesh_, f);
  glUniform1i(mesh_.outline, 0);
  glUniform1i(mesh_.seeThrough, 1);
  glEnable(GL_CULL_FACE);
  const auto& all = f.seeThrough;
  // Kinds A, A, B, A on the same side make three draws. Joining the last A to the first two would
  // draw it before B and break the blending order.
  for (size_t i = 0; i < all.size();) {
    // a run: consecutive layers of one kind and side share a draw call, keeping the sorted order
    size_t end = i + 1;
    while (end < all.size() && all[end].kind == all[i].kind && all[end].side == all[i].side) ++end;
    seeThroughRun_.clear();
    for (size_t k = i; k < end; ++k) seeThroughRun_.push_back(all[k].instance);
    MeshGpu& m = meshes_[static_cast<size_t>(all[i].kind)];
    // One kind can come up in several runs of a frame. Each upload replaces the buffer's storage,
    // and GL keeps the old contents until the draws already issued have read them.
    m.seeThroughInstances.upload(seeThroughRun_.data(), seeThroughRun_.size() * sizeof(MeshInstance));
    glUniform1i(mesh_.fish, all[i].kind == MeshKind::FishBody ? 1 : 0);
    // For the back side the front faces are culled, which leaves the inner far wall; thus the two
    // walls of one body can be separate layers in the sorted list.
    glCullFace(all[i].side == SeeThroughSide::Back ? GL_FRONT : GL_BACK);
    glBindVertexArray(m.seeThroughVao);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(seeThroughRun_.size()));
    i = end;
  }
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
  // The solid pass uses this same program and does not set the uniform itself; left at 1, it would
  // brighten the edges of solid meshes as if they were glass.
  glUniform1i(mesh_.seeThrough, 0);
}

void GlRenderer::drawRibbons(const RenderFrame& f) {
  if (f.ribbons.empty()) return;
  useProgram(ribbon_, f);
  ribbons_.upload(f.ribbons.data(), f.ribbons.size() * sizeof(RibbonVertex));
  glBindVertexArray(ribbonVao_);
  // The vertices arrive as finished triangles, three in a row for each, so no index buffer is
  // needed.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.ribbons.size()));
}

}  // namespace tp
