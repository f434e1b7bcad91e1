#pragma once
// Outline: a coloured rim around the MeshRenderer on the same object (the selected tank, the item
// the player can afford). The renderer draws the mesh again slightly inflated behind it.

#include "platform/render/live_list.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Outline : public Component, public LiveList<Outline> {
 public:
  bool on = true;  ///< game code toggles this rather than the component
  Color color{1, 1, 1, 1};
  float width = 0.04f;  ///< metres the rim stands out from the surface

  static void describe(Schema<Outline>& s) {
    s.field("On", &Outline::on).field("Color", &Outline::color).field("Width", &Outline::width);
  }

  void onEnable() override { join(this); }
  void onDisable() override { leave(this); }
};

}  // namespace tp
