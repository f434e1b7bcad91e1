#pragma once
// WorldBar: a small rounded bar floating at its object, turned to the camera (a tank's fill, a
// customer's patience). Game code sets `fill`; the window draws it.

#include "platform/render/live_list.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class WorldBar : public Component, public LiveList<WorldBar> {
 public:
  float fill = 1;          ///< 0-1
  Vec2 size{1.2f, 0.18f};  ///< metres
  Color fillColor{0.35f, 0.85f, 0.3f, 1};
  Color backColor{0.1f, 0.15f, 0.25f, 0.7f};
  Vec3 offset{0};  ///< metres from the object, in world axes
  bool visible = true;

  static void describe(Schema<WorldBar>& s) {
    s.field("Fill", &WorldBar::fill)
        .field("Size", &WorldBar::size)
        .field("FillColor", &WorldBar::fillColor)
        .field("BackColor", &WorldBar::backColor)
        .field("Offset", &WorldBar::offset)
        .field("Visible", &WorldBar::visible);
    s.method("SetFill", &WorldBar::setFill);
  }

  void setFill(float f) { fill = f; }

  void onEnable() override { join(this); }
  void onDisable() override { leave(this); }
};

}  // namespace tp
