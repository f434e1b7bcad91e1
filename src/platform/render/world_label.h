#pragma once
// WorldLabel: a short text floating at its object, turned to the camera (a price over a cash area, a
// level number over a tank). Its size is in metres, so it shrinks with distance like the world does.

#include <string>

#include "platform/render/live_list.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class WorldLabel : public Component, public LiveList<WorldLabel> {
 public:
  std::string text;
  float size = 0.6f;  ///< metres, the height of a capital letter line
  Color color{1, 1, 1, 1};
  Color outlineColor{0.1f, 0.15f, 0.25f, 0.85f};  ///< a dark rim keeps it readable on sand
  Vec3 offset{0};                                 ///< metres from the object, in world axes
  bool visible = true;

  static void describe(Schema<WorldLabel>& s) {
    s.field("Text", &WorldLabel::text)
        .field("Size", &WorldLabel::size)
        .field("Color", &WorldLabel::color)
        .field("OutlineColor", &WorldLabel::outlineColor)
        .field("Offset", &WorldLabel::offset)
        .field("Visible", &WorldLabel::visible);
    s.method("SetText", &WorldLabel::setText);
  }

  void setText(std::string t) { text = std::move(t); }

  void onEnable() override { join(this); }
  void onDisable() override { leave(this); }
};

}  // namespace tp
