#pragma once
// SpriteRenderer: a flat quad drawn in an authored shape (circle, star, footprint, ...), lying on the
// ground under its object or turned to the camera. Used for markers, icons in the world, glows.

#include <string>
#include <utility>
#include <vector>

#include "platform/render/live_list.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

/// The shapes a sprite (and a particle) can take; the fragment shader draws them, antialiased.
enum class SpriteShape { Circle, Ring, Square, RoundedSquare, Arrow, Star, Footprint, SoftDisc };

enum class SpriteFacing {
  Up,      ///< lies in the object's XZ plane (ground markers; the arrow points along +Z)
  Camera,  ///< always faces the camera (icons above heads)
};

template <>
struct EnumNames<SpriteShape> {
  static const std::vector<std::pair<std::string, SpriteShape>>& entries();
};
template <>
struct EnumNames<SpriteFacing> {
  static const std::vector<std::pair<std::string, SpriteFacing>>& entries();
};

class SpriteRenderer : public Component, public LiveList<SpriteRenderer> {
 public:
  SpriteShape shape = SpriteShape::Circle;
  Color color{1, 1, 1, 1};
  float alpha = 1;  ///< 0-1, multiplies the colour's alpha (fades)
  Vec2 size{1, 1};  ///< metres, before the object's scale
  SpriteFacing facing = SpriteFacing::Up;
  bool visible = true;

  static void describe(Schema<SpriteRenderer>& s) {
    s.field("Shape", &SpriteRenderer::shape)
        .field("Color", &SpriteRenderer::color)
        .field("Alpha", &SpriteRenderer::alpha)
        .field("Size", &SpriteRenderer::size)
        .field("Facing", &SpriteRenderer::facing)
        .field("Visible", &SpriteRenderer::visible);
  }

  void onEnable() override { join(this); }
  void onDisable() override { leave(this); }
};

}  // namespace tp
