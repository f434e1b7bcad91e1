#pragma once
// LineRenderer: a flat band through a list of points, turned to the camera (the path to the next
// task, a fishing line). Dashed lines scroll when game code moves the "_MainTex" texture offset.

#include <string_view>
#include <vector>

#include "platform/render/live_list.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class LineRenderer : public Component, public LiveList<LineRenderer> {
 public:
  std::vector<Vec3> points;  ///< metres; world space, or the object's space when !useWorldSpace
  bool useWorldSpace = true;
  float width = 0.15f;  ///< metres
  Color color{1, 1, 1, 1};
  bool dashed = false;
  float dashLength = 0.5f;  ///< metres of one dash plus its gap
  Material material;        ///< "_MainTex" offset x scrolls the dashes, in dash lengths
  bool visible = true;

  static void describe(Schema<LineRenderer>& s) {
    s.field("Points", &LineRenderer::points)
        .field("UseWorldSpace", &LineRenderer::useWorldSpace)
        .field("Width", &LineRenderer::width)
        .field("Color", &LineRenderer::color)
        .field("Dashed", &LineRenderer::dashed)
        .field("DashLength", &LineRenderer::dashLength)
        .field("Visible", &LineRenderer::visible);
  }

  void setPositions(const std::vector<Vec3>& p) { points = p; }
  void setTextureOffset(std::string_view name, const Vec2& v) { material.setTextureOffset(name, v); }
  Vec2 getTextureOffset(std::string_view name) const { return material.getTextureOffset(name); }

  void onEnable() override { join(this); }
  void onDisable() override { leave(this); }
};

}  // namespace tp
