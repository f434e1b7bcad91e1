/*
 * Builds the outline of an image shape as a convex polygon and cuts it into the triangles a fill
 * amount leaves visible. The outline from shapeOutline goes into fillTriangles, which fans it
 * whole, clips it by one line for bars, or joins boundary points to the centre for a pie. The
 * clipping, fanning and ray steps all rely on the outline being convex. Output buffers are cleared
 * and refilled, so outline, tris and scratch must be separate vectors.
 */
#include "platform/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tp {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Adds steps + 1 points, both ends included; steps must be at least 1.
void arc(std::vector<Vec2>& out, Vec2 c, Vec2 radius, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back(c + radius * Vec2(std::cos(a), std::sin(a)));
  }
}

// Keeps the part of a convex polygon on the side of the line where dot(p, n) <= d.
void clipHalfPlane(const std::vector<Vec2>& in, Vec2 n, float d, std::vector<Vec2>& out) {
  out.clear();
  const size_t count = in.size();
  for (size_t i = 0; i < count; ++i) {
    const Vec2 a = in[i], b = in[(i + 1) % count];
    // Signed distances from the line, negative on the kept side, when n has length 1.
    const float da = glm::dot(a, n) - d, db = glm::dot(b, n) - d;
    if (da <= 0) out.push_back(a);
    // The strict signs keep a corner lying on the line from being added twice. With da = -1 and db
    // = 3 the cut falls at -1 / -4, a quarter of the way from a to b.
    if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
}

void fan(const std::vector<Vec2>& poly, std::vector<Vec2>& tris) {
  // n points give n - 2 triangles, and fewer than three points give none.
  for (size_t i = 1; i + 1 < poly.size(); ++i) {
    tris.push_back(poly[0]);
    tris.push_back(poly[i]);
    tris.push_back(poly[i + 1]);
  }
}

// Where the ray from c at angle a leaves the convex polygon (c inside).
Vec2 boundaryAt(const std::vector<Vec2>& poly, Vec2 c, float a) {
  const Vec2 dir(std::cos(a), std::sin(a));
  float best = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 p = poly[i], e = poly[(i + 1) % poly.size()] - p;
    const float den = dir.x * e.y - dir.y * e.x;
    // The ray runs parallel to this edge, so there is no single crossing to divide for.
    if (std::abs(den) < 1e-9f) continue;
    const Vec2 w = p - c;
    const float t = (w.x * e.y - w.y * e.x) / den;      // along the ray
    const float u = (w.x * dir.y - w.y * dir.x) / den;  // along the edge
    // The small slack on u keeps a ray through a corner from slipping between its two edges.
    if (t > best && u >= -1e-5f && u <= 1 + 1e-5f) best = t;
  }
  return c + dir * best;
}

}  // namespace

void shapeOutline(ImageShape shape, const UiRect& r, float cornerRadius, std::vector<Vec2>& out) {
  out.clear();
  const Vec2 c = r.center(), half = r.size() * 0.5f;
  switch (shape) {
    case ImageShape::Circle:
      // Stops one step short of the full turn: 48 points 7.5 degrees apart, without repeating the
      // first.
      arc(out, c, half, 0, kTau * 47 / 48, 47);
      break;
    case ImageShape::RoundedRect: {
      // A radius above half the shorter side would make the corner arcs overlap: a 100 by 40 rect
      // asked for 30 gets 20.
      const float rad = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
      if (rad <= 0) return shapeOutline(ImageShape::Rect, r, 0, out);
      const float q = kTau / 4;
      // The corners go bottom right, top right, top left, bottom left, which keeps the outline
      // counter-clockwise; the straight sides are the gaps between arcs.
      arc(out, {r.max.x - rad, r.min.y + rad}, Vec2(rad), -q, 0, 6);
      arc(out, {r.max.x - rad, r.max.y - rad}, Vec2(rad), 0, q, 6);
      arc(out, {r.min.x + rad, r.max.y - rad}, Vec2(rad), q, 2 * q, 6);
      arc(out, {r.min.x + rad, r.min.y + rad}, Vec2(rad), 2 * q, 3 * q, 6);
      break;
    }
    case ImageShape::Rect:
    case ImageShape::Icon:
      out = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
      break;
  }
}

void fillTriangles(const std::vector<Vec2>& outline, const UiRect& r, FillMethod method, int origin,
                   bool clockwise, float amount, std::vector<Vec2>& tris, std::vector<Vec2>& scratch) {
  tris.clear();
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (outline.size() < 3 || (method != FillMethod::None && amount <= 0)) return;
  // A full fill skips the cutting, so the pie's start and end never have to meet.
  if (method == FillMethod::None || amount >= 1) return fan(outline, tris);
  const Vec2 size = r.size();
  switch (method) {
    case FillMethod::Horizontal:
      // Origin 1 fills from the right, using a flipped normal: over 0 to 200 with amount 0.25 it
      // keeps x >= 150. Any other origin fills from the left.
      if (origin == 1)
        clipHalfPlane(outline, {-1, 0}, -(r.max.x - size.x * amount), scratch);
      else
        clipHalfPlane(outline, {1, 0}, r.min.x + size.x * amount, scratch);
      return fan(scratch, tris);
    case FillMethod::Vertical:
      if (origin == 1)
        clipHalfPlane(outline, {0, -1}, -(r.max.y - size.y * amount), scratch);
      else
        clipHalfPlane(outline, {0, 1}, r.min.y + size.y * amount, scratch);
      return fan(scratch, tris);
    case FillMethod::Radial360: {
      // A pie from the centre: the angles where the sweep starts and ends plus every outline
      // corner between them, joined to the centre.
      const Vec2 c = r.center();
      const float starts[4] = {-kTau / 4, 0, kTau / 4, kTau / 2};  // bottom, right, top, left
      const float start = starts[std::clamp(origin, 0, 3)];
      const float sweep = amount * kTau, sign = clockwise ? -1.0f : 1.0f;
      scratch.clear();
      for (const Vec2& p : outline) {
        // Measures each corner from the start in the sweep's direction and wraps it into one turn.
        // Clockwise from the top, a corner at 45 degrees gives 45 and one at 135 gives 315.
        float rel = sign * (std::atan2(p.y - c.y, p.x - c.x) - start);
        rel = std::fmod(rel, kTau);
        if (rel < 0) rel += kTau;
        if (rel > 1e-6f && rel < sweep) scratch.push_back({rel, 0});  // store the angle only
      }
      // The outline may begin anywhere and runs counter-clockwise, so its corners need sorting
      // into sweep order before they are joined.
      std::sort(scratch.begin(), scratch.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
      Vec2 prev = boundaryAt(outline, c, start);
      for (const Vec2& rel : scratch) {
        const Vec2 p = boundaryAt(outline, c, start + sign * rel.x);
        tris.insert(tris.end(), {c, prev, p});
        prev = p;
      }
      // Closes the pie at the sweep's end. A quarter of a 100 by 100 square from the top has one
      // corner inside, so two triangles of 1250 each. Their winding follows the sweep direction.
      tris.insert(tris.end(), {c, prev, boundaryAt(outline, c, start + sign * sweep)});
      return;
    }
    case FillMethod::None:
      break;
  }
}

float trianglesArea(const std::vector<Vec2>& tris) {
  float a = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
    // The absolute value makes the sum independent of winding, which differs between clockwise and
    // counter-clockwise pies.
    a += std::abs(u.x * v.y - u.y * v.x) * 0.5f;
  }
  return a;
}

UiRect fitAspect(const UiRect& r, float aspect) {
  const Vec2 size = r.size();
  if (size.x <= 0 || size.y <= 0 || aspect <= 0) return r;
  Vec2 s = size;
  // The side that is too long shrinks: 200 by 100 at aspect 1 becomes 100 by 100 about the same
  // centre.
  if (size.x / size.y > aspect)
    s.x = size.y * aspect;
  else
    s.y = size.x / aspect;
  const Vec2 c = r.center();
  return {c - s * 0.5f, c + s * 0.5f};
}

}  // namespace tp
