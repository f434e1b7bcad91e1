#pragma once
// A small CPU rasteriser for icon shapes: each shape is a signed distance in pixels, its coverage
// (half a pixel either side of the edge) gives the anti-aliasing, and shapes are laid over one
// another in order with straight alpha. Icons are authored in a 100x100 box, y pointing down.

#include <cstdint>
#include <vector>

#include "platform/scene/color.h"
#include "platform/scene/math.h"

namespace tp {

enum class IconShapeKind { Circle, Ellipse, Rect, RoundRect, Polygon, Star, Ring, Line };

struct IconShape {
  IconShapeKind kind = IconShapeKind::Circle;
  Vec2 a{50, 50};            ///< circle/ellipse/star/ring centre, rect min, line start
  Vec2 b{0, 0};              ///< rect max, line end, ellipse radii
  float radius = 10;         ///< circle/ring/star outer radius, round-rect corner
  float width = 4;           ///< ring and line thickness
  float inner = 0.5f;        ///< star inner radius as a fraction of the outer; 0-1
  int count = 5;             ///< star points
  float angle = 0;           ///< degrees, clockwise in the icon box (ellipse and star)
  std::vector<Vec2> points;  ///< polygon (and triangle) corners
  Color color;
  bool erase = false;  ///< cuts the covered part out of what is below (holes, keyholes)
};

/// Draws `shapes` into a size x size RGBA image (R in the lowest byte), cleared to transparent.
void rasterIcon(const std::vector<IconShape>& shapes, int size, std::vector<uint32_t>& out);

/// The signed distance from `p` (icon box units) to the shape's edge, negative inside.
float iconShapeDistance(const IconShape& s, Vec2 p);

}  // namespace tp
