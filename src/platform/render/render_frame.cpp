/*
 * Turns the live components into plain draw lists for one camera. buildFrame fills in the camera,
 * screen and light fields first, because the gather functions read them back from the same
 * RenderFrame to cull, size, billboard and project. Meshes are split by size on screen and by
 * transparency, while sprites, particles, lines, trails and water become quads, triangles and
 * surface records. Labels and bars end up as pixel positions. The gatherers only append, so the
 * clear at the start of buildFrame is what keeps the previous frame's entries out.
 */
#include "platform/render/render_frame.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/outline.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/water_surface.h"
#include "platform/render/world_bar.h"
#include "platform/render/world_label.h"
#include "platform/scene/scene_object.h"

namespace tp {

// Counts the opaque instances over the three detail levels; outlines, see-through layers and water
// are left out.
size_t RenderFrame::meshCount() const {
  size_t n = 0;
  for (auto& v : meshes) n += v.size();
  for (auto& v : farMeshes) n += v.size();
  for (auto& v : tinyMeshes) n += v.size();
  return n;
}

// Empties the lists but keeps their capacity for the next frame. Camera matrices and lighting keep
// their old values here, so buildFrame has to overwrite them.
void RenderFrame::clear() {
  for (auto& v : meshes) v.clear();
  for (auto& v : farMeshes) v.clear();
  for (auto& v : tinyMeshes) v.clear();
  for (auto& v : outlines) v.clear();
  shadows.clear();
  sprites.clear();
  particles.clear();
  ribbons.clear();
  water.clear();
  seeThrough.clear();
  labels.clear();
  bars.clear();
  hasCamera = false;
}

float packHighlight(Vec3 rgb) {
  // Adding 0.5 before the cast rounds to nearest. For example (1, 0.5, 0) gives bytes 255, 128, 0
  // and packs to 255 + 256 * 128 = 33023.
  const auto byte = [](float c) { return static_cast<int>(std::clamp(c, 0.0f, 1.0f) * 255 + 0.5f); };
  return static_cast<float>(byte(rgb.r) + 256 * byte(rgb.g) + 65536 * byte(rgb.b));
}

Vec3 unpackHighlight(float packed) {
  // Reverses the packing by bit position: 33023 gives 255, 128 and 0 again, so 0.5 comes back as
  // 128/255, about 0.502. The top channel needs no mask because a packed value stays below 2^24.
  const int v = static_cast<int>(packed);
  return Vec3(static_cast<float>(v & 255), static_cast<float>((v >> 8) & 255), static_cast<float>(v >> 16)) /
         255.0f;
}

namespace {

// A material alpha at or above this draws solid (a colour written "#RRGGBBFE" still counts as solid).
constexpr float kSolidAlpha = 0.995f;

Vec4 rgba(const Color& c) {
  return {c.r, c.g, c.b, c.a};
}
Vec3 rgb(const Color& c, float k = 1) {
  return Vec3(c.r, c.g, c.b) * k;
}

struct Frustum {
  std::array<Vec4, 6> planes;
  explicit Frustum(const Mat4& m) {
    // glm stores columns, so m[column][row] is read across to collect the matrix rows. A point is
    // inside when -w <= x, y, z <= w in clip space, and each of these six comparisons becomes one
    // plane, row 3 plus or minus another row.
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
        r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Dividing by the normal's length makes the plane equation give metres, which outside() needs
    // to compare it with a radius.
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  // True only when the sphere lies wholly behind one plane. A sphere near a corner can be off
  // screen and still pass, which costs a draw but drops nothing visible.
  bool outside(const Vec3& c, float radius) const {
    for (auto& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -radius) return true;
    return false;
  }
};

// Width-wise band through points, turned to face the camera; u counts dash lengths.
void addBand(RenderFrame& f, const Vec3& a, const Vec3& b, float wa, float wb, const Vec4& ca, const Vec4& cb,
             float ua, float ub, float dashed) {
  const Vec3 dir = b - a;
  const Vec3 toCam = f.cameraPosition - (a + b) * 0.5f;
  Vec3 side = glm::cross(dir, toCam);
  const float len = glm::length(side);
  // The cross product vanishes when the segment has no length or points straight at the camera.
  // There is no width direction then, and dividing by len would give NaN corners.
  if (len < 1e-6f) return;
  side /= len;
  const Vec3 a0 = a - side * (wa * 0.5f), a1 = a + side * (wa * 0.5f);
  const Vec3 b0 = b - side * (wb * 0.5f), b1 = b + side * (wb * 0.5f);
  // Two triangles share the diagonal a0-b1: a0, b0, b1 and a0, b1, a1.
  f.ribbons.push_back({a0, ca, ua, dashed});
  f.ribbons.push_back({b0, cb, ub, dashed});
  f.ribbons.push_back({b1, cb, ub, dashed});
  f.ribbons.push_back({a0, ca, ua, dashed});
  f.ribbons.push_back({b1, cb, ub, dashed});
  f.ribbons.push_back({a1, ca, ua, dashed});
}

// The squared diagonal of a mesh's box, in square metres: how large it is, whatever its turn.
float meshExtent(const Mat4& model) {
  return glm::dot(Vec3(model[0]), Vec3(model[0])) + glm::dot(Vec3(model[1]), Vec3(model[1])) +
         glm::dot(Vec3(model[2]), Vec3(model[2]));
}

void gatherMeshes(const FrameSettings& s, const Frustum& frustum, RenderFrame& f) {
  // screen pixels across per metre of diameter, at one metre of depth
  const float pxPerMetre = f.projection[1][1] * f.screen.y * 0.5f;
  const Vec3 viewZ(f.view[0][2], f.view[1][2], f.view[2][2]);  // -depth = dot(viewZ, p) + view[3][2]
  for (const MeshRenderer* mr : MeshRenderer::live()) {
    if (!mr->visible) continue;
    const Mat4 model = mr->meshToWorld();
    const Vec3 centre(model[3]);
    // Water meshes leave the loop before the shadow, culling and detail steps. Their deep colour
    // is derived by darkening the material colour, red most and blue least, and raising its alpha
    // by 0.2 up to 1.
    if (mr->mesh == MeshKind::Water) {
      const Color& c = mr->material.color;
      f.water.push_back(
          {model, rgba(c), Vec4(c.r * 0.4f, c.g * 0.6f, c.b * 0.85f, std::min(1.0f, c.a + 0.2f)), 0.08f, 1});
      continue;
    }
    // Half the diagonal of the scaled unit box, so the sphere holds the box however it is turned.
    // Scales 2, 1, 2 give 0.5 * sqrt(9) = 1.5.
    const float radius =
        0.5f * std::sqrt(glm::dot(Vec3(model[0]), Vec3(model[0])) + glm::dot(Vec3(model[1]), Vec3(model[1])) +
                         glm::dot(Vec3(model[2]), Vec3(model[2])));
    // Runs before the mesh is culled, since a shadow on the ground can be in view while the mesh
    // above it is not.
    if (mr->castShadow) {
      const float h = centre.y - s.groundHeight;
      const float r = 0.6f * std::max(glm::length(Vec3(model[0])), glm::length(Vec3(model[2])));
      // Fades with height: 0.3 at the ground, 0.15 at 4 m, nothing from 8 m up. A centre slightly
      // under the ground keeps the full 0.3, until the -0.5 m limit below drops the shadow.
      const float a = 0.3f * std::clamp(1 - h / 8, 0.0f, 1.0f);
      if (h > -0.5f && a > 0.01f && !frustum.outside({centre.x, s.groundHeight, centre.z}, r))
        f.shadows.push_back({{centre.x, s.groundHeight, centre.z},
                             static_cast<float>(SpriteShape::SoftDisc),
                             {r, 0, 0},
                             0,
                             {0, 0, r},
                             0,
                             {0.05f, 0.12f, 0.22f, a}});
    }
    if (s.cull && frustum.outside(centre, radius)) continue;
    const Material& m = mr->material;
    // Far below any scene height, so nothing turns grey unless the material sets _GrayHeight.
    float grayBelow = -1e9f;
    static const float kSoftSheen = packHighlight(Vec3(0.3f));  // unless the material says otherwise
    float highlight = kSoftSheen;
    if (!m.properties.empty()) {
      // The threshold moves with the object: at y = 2 with a value of -10 it lies at 2 - 10 + 13 =
      // 5.
      if (const MaterialProperty* g = m.find("_GrayHeight"))
        grayBelow = mr->object().position().y + g->value.x + 13;
      if (const MaterialProperty* sp = m.find("_SpecColor"))
        highlight = packHighlight(Vec3(sp->value) * sp->value.w);
    }
    // The floor keeps the division for the pixel size finite and positive. A mesh whose centre is
    // beside or behind the camera, such as a large ground, then counts as huge and gets the full
    // mesh.
    const float depth = std::max(0.01f, -(glm::dot(viewZ, centre) + f.view[3][2]));
    if (m.color.a < kSolidAlpha) {
      // see-through: always the full mesh (there are few, and their edges show), two layers
      const MeshInstance inst{model, rgba(m.color),
                              Vec4(std::clamp(mr->emission, 0.0f, 1.0f), grayBelow, 0, highlight)};
      // Projects the three box axes onto the view direction, which gives half the box's thickness
      // as seen from the camera. A box 2 m thick centred at depth 10 puts its back layer at 11 and
      // its front at 9, so a see-through thing at 10 is drawn between them.
      const float halfDepth =
          0.5f * (std::abs(glm::dot(viewZ, Vec3(model[0]))) + std::abs(glm::dot(viewZ, Vec3(model[1]))) +
                  std::abs(glm::dot(viewZ, Vec3(model[2]))));
      f.seeThrough.push_back({inst, mr->mesh, SeeThroughSide::Back, depth + halfDepth});
      f.seeThrough.push_back({inst, mr->mesh, SeeThroughSide::Front, depth - halfDepth});
      continue;
    }
    // Diameter on screen. With 1000 pixels per metre and radius 0.5, depth 10 gives 100 pixels
    // (full mesh), depth 25 gives 40 (coarse) and depth 60 gives about 17 (tiny), using the
    // default limits.
    const float pixels = 2 * radius * pxPerMetre / depth;
    // The tiny limit is tested first, so tinyPixels has to stay below farPixels or the coarse list
    // gets nothing.
    auto& lists = pixels < s.tinyPixels ? f.tinyMeshes : pixels < s.farPixels ? f.farMeshes : f.meshes;
    lists[static_cast<size_t>(mr->mesh)].push_back(
        {model, rgba(m.color),
         Vec4(std::clamp(mr->emission, 0.0f, 1.0f), grayBelow, std::clamp(mr->blendWeight / 100, 0.0f, 1.0f),
              highlight)});
  }
  // Near meshes are shaded per pixel: the smallest of a kind first and the largest (the ground, the
  // boardwalk, the sea floor) last, so the depth test rejects the ground's pixels under everything
  // standing on it before they are shaded (a top-down view sees the ground behind all else).
  for (auto& list : f.meshes)
    std::sort(list.begin(), list.end(), [](const MeshInstance& a, const MeshInstance& b) {
      return meshExtent(a.model) < meshExtent(b.model);
    });
  // farthest first; at equal depth a far side before a near side (std::sort: no buffer to allocate)
  std::sort(f.seeThrough.begin(), f.seeThrough.end(), [](const SeeThroughDraw& a, const SeeThroughDraw& b) {
    // A flat pane seen face-on has no thickness along the view, so its two layers tie in depth and
    // the side decides.
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.side == SeeThroughSide::Back && b.side == SeeThroughSide::Front;
  });
  for (const Outline* o : Outline::live()) {
    if (!o->on) continue;
    const MeshRenderer* mr = o->object().getComponent<MeshRenderer>();
    // An outline can be live while its renderer is missing, disabled or hidden; a rim without its
    // mesh must not be drawn.
    if (!mr || !mr->isActiveAndEnabled() || !mr->visible || mr->mesh == MeshKind::Water) continue;
    f.outlines[static_cast<size_t>(mr->mesh)].push_back(
        {mr->meshToWorld(), rgba(o->color), Vec4(o->width, 0, 0, 0)});
  }
}

void gatherQuads(RenderFrame& f) {
  for (const SpriteRenderer* sr : SpriteRenderer::live()) {
    if (!sr->visible || sr->alpha <= 0) continue;
    const SceneObject& o = sr->object();
    const Vec3 scale = o.lossyScale();
    QuadInstance q;
    q.centre = o.position();
    q.shape = static_cast<float>(sr->shape);
    // Upward sprites lie in the object's own ground plane, so the height of the sprite follows the
    // Z scale. Camera-facing ones ignore the object's rotation and use the Y scale.
    if (sr->facing == SpriteFacing::Up) {
      const Quat r = o.rotation();
      q.axisX = r * kRight * (sr->size.x * 0.5f * scale.x);
      q.axisY = r * kForward * (sr->size.y * 0.5f * scale.z);
    } else {
      q.axisX = f.cameraRight * (sr->size.x * 0.5f * scale.x);
      q.axisY = f.cameraUp * (sr->size.y * 0.5f * scale.y);
    }
    q.color = rgba(sr->color);
    q.color.a *= std::clamp(sr->alpha, 0.0f, 1.0f);
    f.sprites.push_back(q);
  }
  for (const ParticleSystem* ps : ParticleSystem::live()) {
    const float shape = static_cast<float>(ps->look);
    for (int i = 0; i < ps->particleCount(); ++i) {
      const auto& p = ps->particle(i);
      const float half = ps->sizeOf(p) * 0.5f;
      f.particles.push_back(
          {p.position, shape, f.cameraRight * half, 0, f.cameraUp * half, 0, rgba(ps->colorOf(p))});
    }
  }
}

void gatherRibbons(RenderFrame& f) {
  for (const LineRenderer* lr : LineRenderer::live()) {
    if (!lr->visible || lr->points.size() < 2) continue;
    const Mat4& toWorld = lr->object().localToWorld();
    const float dashLen = std::max(0.01f, lr->dashLength);
    // Starting from the texture offset lets a changing offset slide the dashes along the line.
    float u = lr->material.getTextureOffset("_MainTex").x;
    const Vec4 c = rgba(lr->color);
    const float dashed = lr->dashed ? 1.0f : 0.0f;
    Vec3 prev = lr->useWorldSpace ? lr->points[0] : Vec3(toWorld * Vec4(lr->points[0], 1));
    for (size_t i = 1; i < lr->points.size(); ++i) {
      const Vec3 p = lr->useWorldSpace ? lr->points[i] : Vec3(toWorld * Vec4(lr->points[i], 1));
      // u carries on across the corners, so the dash pattern does not restart at each point. With
      // dashes of 0.5 m, segments of 1 m and 0.25 m run from 0 to 2 and then to 2.5.
      const float du = glm::distance(prev, p) / dashLen;
      addBand(f, prev, p, lr->width, lr->width, c, c, u, u + du, dashed);
      u += du;
      prev = p;
    }
  }
  const double now = f.time;
  for (const TrailRenderer* tr : TrailRenderer::live()) {
    const int n = tr->pointCount();
    if (n < 2) continue;
    const float life = std::max(0.01f, tr->time);
    // Width and alpha both shrink linearly with the point's age, so a point halfway through its
    // life has half of each. Ages come from f.time, so buildFrame must be given the same clock
    // that stamps born.
    auto widthAt = [&](int i, float& w, Vec4& c) {
      const float t = std::clamp(static_cast<float>(now - tr->point(i).born) / life, 0.0f, 1.0f);
      w = tr->width * (1 - t);
      c = rgba(tr->color);
      c.a *= 1 - t;
    };
    for (int i = 1; i < n; ++i) {
      float wa, wb;
      Vec4 ca, cb;
      widthAt(i - 1, wa, ca);
      widthAt(i, wb, cb);
      addBand(f, tr->point(i - 1).position, tr->point(i).position, wa, wb, ca, cb, 0, 0, 0);
    }
  }
}

void gatherWater(RenderFrame& f) {
  for (const WaterSurface* w : WaterSurface::live()) {
    const SceneObject& o = w->object();
    Mat4 model = glm::translate(Mat4(1), o.position()) * glm::mat4_cast(o.rotation());
    // The object's own scale is not used: size alone sets the extent, with size.y running along Z.
    model = glm::scale(model, Vec3(w->size.x, 1, w->size.y));
    f.water.push_back({model, rgba(w->color), rgba(w->deepColor), w->waveHeight, w->waveSpeed});
  }
}

// Projects a world point to ImGui pixels; false when behind the camera.
bool toScreen(const RenderFrame& f, const Vec3& p, Vec2& out, float& depth) {
  const Vec4 clip = f.viewProjection * Vec4(p, 1);
  // Also keeps the division below away from zero.
  if (clip.w < 0.05f) return false;
  const Vec2 ndc = Vec2(clip) / clip.w;
  // The margin past the edge at 1 keeps items whose centre has just left the screen. On a 540
  // pixel wide screen they stay until 81 pixels beyond either side.
  if (std::abs(ndc.x) > 1.3f || std::abs(ndc.y) > 1.3f) return false;
  // Y is flipped because clip space points up while pixels count down from the top.
  out = {(ndc.x * 0.5f + 0.5f) * f.screen.x, (0.5f - ndc.y * 0.5f) * f.screen.y};
  depth = clip.w;
  return true;
}

void gatherOverlays(RenderFrame& f) {
  const float pxPerMetreAt1 = f.projection[1][1] * f.screen.y * 0.5f;  // pixels per metre at 1 m
  for (const WorldLabel* l : WorldLabel::live()) {
    if (!l->visible || l->text.empty()) continue;
    ScreenLabel s;
    if (!toScreen(f, l->object().position() + l->offset, s.centre, s.depth)) continue;
    // Only a pointer is kept, so the label must stay alive and its text unchanged until the frame
    // is drawn.
    s.text = &l->text;
    s.pixelHeight = l->size * pxPerMetreAt1 / s.depth;
    s.color = l->color;
    s.outline = l->outlineColor;
    // Text under 4 pixels high is dropped; bars have no such limit.
    if (s.pixelHeight >= 4) f.labels.push_back(s);
  }
  for (const WorldBar* b : WorldBar::live()) {
    if (!b->visible) continue;
    ScreenBar s;
    if (!toScreen(f, b->object().position() + b->offset, s.centre, s.depth)) continue;
    s.pixelSize = b->size * (pxPerMetreAt1 / s.depth);
    s.fill = std::clamp(b->fill, 0.0f, 1.0f);
    s.fillColor = b->fillColor;
    s.backColor = b->backColor;
    f.bars.push_back(s);
  }
  std::sort(f.labels.begin(), f.labels.end(), [](auto& a, auto& b) { return a.depth > b.depth; });
  std::sort(f.bars.begin(), f.bars.end(), [](auto& a, auto& b) { return a.depth > b.depth; });
}

}  // namespace

void buildFrame(const Camera& camera, const FrameSettings& settings, float time, RenderFrame& f) {
  f.clear();
  f.hasCamera = true;
  f.time = time;
  f.screen = Input::screenSize();
  // Moving the world by minus the shake equals moving the camera by plus the shake, which matches
  // cameraPosition below.
  f.view = camera.viewMatrix() * glm::translate(Mat4(1), -settings.shakeOffset);
  f.projection = camera.projectionMatrix();
  f.viewProjection = f.projection * f.view;
  const SceneObject& co = camera.object();
  f.cameraPosition = co.position() + settings.shakeOffset;
  f.cameraRight = co.right();
  f.cameraUp = co.up();
  f.clearColor = camera.clearColor;
  if (const Light* sun = Light::sun()) {
    f.light.direction = glm::normalize(sun->object().forward());
    f.light.color = rgb(sun->color, sun->intensity);
    f.light.ambient = rgb(sun->ambientColor);
    f.light.fogColor = rgb(sun->fogColor);
    f.light.fogDensity = sun->fogDensity;
  } else {
    // The frame is reused, so without this reset the light of a sun that has gone would linger.
    // The default direction is slightly longer than 1 and is normalised next.
    f.light = FrameLighting{};
    f.light.direction = glm::normalize(f.light.direction);
  }
  // Needs the finished viewProjection, shake included, so that culling matches what is drawn.
  const Frustum frustum(f.viewProjection);
  gatherMeshes(settings, frustum, f);
  gatherQuads(f);
  gatherRibbons(f);
  gatherWater(f);
  gatherOverlays(f);
}

}  // namespace tp
