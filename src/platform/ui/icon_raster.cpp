/*
 * Draws vector shapes into a small image by asking, for each pixel centre, how far it lies from
 * the shape's edge. rasterIcon() gets a pixel box from bounds(), calls iconShapeDistance() inside
 * it and turns the distance into coverage. Shapes are blended in list order into floating-point
 * colours, and bytes are written only after the last one. bounds() and iconShapeDistance() must
 * agree on each kind's extent, because whatever falls outside the box is never drawn.
 */
#include "platform/ui/icon_raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tp {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Clamping h to 0-1 measures past either end from the end point itself, which gives lines round
// caps. The small floor on the divisor lets a line of zero length draw as a dot.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

// Exact signed distance to a simple polygon (even-odd inside test).
float polygonDistance(const std::vector<Vec2>& v, Vec2 p) {
  const size_t n = v.size();
  // Fewer than three corners enclose nothing; the huge distance gives zero coverage everywhere.
  if (n < 3) return 1e9f;
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    // The sign flips once for every edge that crosses the point's horizontal ray on one side, so
    // an odd number of crossings means inside. Using >= for one end and < for the other counts a
    // corner shared by two edges only once.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Turns the point backwards around c instead of turning the shape, so the caller can treat the
// shape as unrotated and centred on the origin.
Vec2 rotateInto(Vec2 p, Vec2 c, float degrees) {
  if (degrees == 0) return p - c;
  const float r = glm::radians(-degrees), cs = std::cos(r), sn = std::sin(r);
  const Vec2 q = p - c;
  return {q.x * cs - q.y * sn, q.x * sn + q.y * cs};
}

float starDistance(const IconShape& s, Vec2 p) {
  // A star is a polygon of alternating outer and inner corners; the first point faces up.
  const int n = std::max(s.count, 2);
  Vec2 corners[64];
  const int m = std::min(2 * n, 64);
  for (int i = 0; i < m; ++i) {
    const float r = (i % 2 == 0) ? s.radius : s.radius * s.inner;
    // With y pointing down, -90 degrees is up. Outer and inner corners alternate every 180/n
    // degrees, so a five-pointed star has a corner every 36.
    const float a = glm::radians(s.angle) - kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(n);
    corners[i] = s.a + r * Vec2(std::cos(a), std::sin(a));
  }
  float d = 1e9f, sign = 1;
  for (int i = 0, j = m - 1; i < m; j = i, ++i) {
    const Vec2 e = corners[j] - corners[i], w = p - corners[i];
    const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= corners[i].y, c2 = p.y<corners[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

// The box a shape can touch, in icon units, for limiting the pixel loop.
void bounds(const IconShape& s, Vec2& lo, Vec2& hi) {
  switch (s.kind) {
    case IconShapeKind::Circle:
    case IconShapeKind::Star:
      lo = s.a - Vec2(s.radius);
      hi = s.a + Vec2(s.radius);
      return;
    case IconShapeKind::Ring:
      lo = s.a - Vec2(s.radius + s.width);
      hi = s.a + Vec2(s.radius + s.width);
      return;
    case IconShapeKind::Ellipse: {
      // The larger radius is used both ways because the ellipse may be turned to any angle.
      const float r = std::max(s.b.x, s.b.y);
      lo = s.a - Vec2(r);
      hi = s.a + Vec2(r);
      return;
    }
    case IconShapeKind::Rect:
    case IconShapeKind::RoundRect:
      lo = glm::min(s.a, s.b);
      hi = glm::max(s.a, s.b);
      return;
    case IconShapeKind::Line:
      lo = glm::min(s.a, s.b) - Vec2(s.width);
      hi = glm::max(s.a, s.b) + Vec2(s.width);
      return;
    case IconShapeKind::Polygon:
      // Starts inside out, so the first corner sets both ends of the box.
      lo = Vec2(1e9f);
      hi = Vec2(-1e9f);
      for (const Vec2& p : s.points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      return;
  }
}

}  // namespace

float iconShapeDistance(const IconShape& s, Vec2 p) {
  switch (s.kind) {
    case IconShapeKind::Circle:
      return glm::length(p - s.a) - s.radius;
    case IconShapeKind::Ellipse: {
      const Vec2 q = rotateInto(p, s.a, s.angle), r = glm::max(s.b, Vec2(1e-3f));
      const float k0 = glm::length(q / r), k1 = glm::length(q / (r * r));
      // An estimate that is zero on the edge rather than an exact distance. Along the long axis
      // with radii (20, 10) and an offset of (30, 0), k0 is 1.5 and k1 is 0.075, giving 10. Near
      // the centre k1 approaches zero, so the smaller radius is returned instead of dividing.
      return k1 < 1e-6f ? -std::min(r.x, r.y) : k0 * (k0 - 1) / k1;
    }
    case IconShapeKind::Rect:
    case IconShapeKind::RoundRect: {
      const Vec2 lo = glm::min(s.a, s.b), hi = glm::max(s.a, s.b);
      const Vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
      // The corner radius cannot exceed half the shorter side: 8 on a 10x40 box becomes 5.
      const float r = s.kind == IconShapeKind::RoundRect ? std::min({s.radius, half.x, half.y}) : 0.0f;
      const Vec2 q = glm::abs(p - c) - half + Vec2(r);
      return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
    }
    case IconShapeKind::Polygon:
      return polygonDistance(s.points, p);
    case IconShapeKind::Star:
      return starDistance(s, p);
    case IconShapeKind::Ring:
      // The radius is the middle of the band: 30 with a width of 8 covers 26 to 34.
      return std::abs(glm::length(p - s.a) - s.radius) - s.width * 0.5f;
    case IconShapeKind::Line:
      return segmentDistance(p, s.a, s.b) - s.width * 0.5f;
  }
  return 1e9f;
}

void rasterIcon(const std::vector<IconShape>& shapes, int size, std::vector<uint32_t>& out) {
  out.assign(static_cast<size_t>(size) * size, 0u);
  std::vector<glm::vec4> px(out.size(), glm::vec4(0));  // straight-alpha working colours
  const float toIcon = 100.0f / static_cast<float>(size), toPx = 1.0f / toIcon;
  for (const IconShape& s : shapes) {
    Vec2 lo(0), hi(0);
    bounds(s, lo, hi);
    // One extra pixel on each side keeps the soft edge. A shape wholly outside the image leaves
    // start beyond end, so the loops do not run.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x * toPx)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y * toPx)) - 1);
    const int x1 = std::min(size - 1, static_cast<int>(std::ceil(hi.x * toPx)) + 1);
    const int y1 = std::min(size - 1, static_cast<int>(std::ceil(hi.y * toPx)) + 1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Vec2 p = (Vec2(x, y) + 0.5f) * toIcon;
        // A centre exactly on the edge gets 0.5, and one a quarter pixel outside gets 0.25. The
        // distance is in icon units, so it is scaled to pixels first; at size 64 one unit is 0.64
        // pixels.
        const float cover = std::clamp(0.5f - iconShapeDistance(s, p) * toPx, 0.0f, 1.0f);
        if (cover <= 0) continue;
        glm::vec4& d = px[static_cast<size_t>(y) * size + x];
        if (s.erase) {
          // Only alpha shrinks, so an erase cuts shapes listed before it and later ones can still
          // fill the hole.
          d.a *= 1 - cover;
          continue;
        }
        const float sa = s.color.a * cover, outA = sa + d.a * (1 - sa);
        if (outA <= 0) continue;
        const glm::vec3 src(s.color.r, s.color.g, s.color.b);
        // Colours are weighted by alpha and divided by the result because they are stored
        // unmultiplied. Half-opaque over half-opaque gives alpha 0.75, with the new colour
        // weighing two thirds.
        const glm::vec3 rgb = (src * sa + glm::vec3(d) * d.a * (1 - sa)) / outA;
        d = glm::vec4(rgb, outA);
      }
  }
  // Transparent pixels take a covered neighbour's colour, so filtering at icon edges does not
  // bleed black into them.
  auto pack = [](const glm::vec4& c, float alpha) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(alpha) << 24;
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const glm::vec4& c = px[static_cast<size_t>(y) * size + x];
      if (c.a > 0) {
        out[static_cast<size_t>(y) * size + x] = pack(c, c.a);
        continue;
      }
      const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k)
        if (nx[k] >= 0 && ny[k] >= 0 && nx[k] < size && ny[k] < size) {
          // Reads the working colours, not `out`, so a borrowed colour spreads by one pixel and no
          // further. Alpha stays 0, so the pixel remains invisible.
          const glm::vec4& n = px[static_cast<size_t>(ny[k]) * size + nx[k]];
          if (n.a > 0) {
            out[static_cast<size_t>(y) * size + x] = pack(n, 0);
            break;
          }
        }
    }
}

}  // namespace tp
