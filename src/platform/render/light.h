#pragma once
// Light: the scene's sun. One directional light shines along its object's forward; it also sets the
// ambient fill and the haze. The first live Light of the scene is the one used; others are ignored.

#include "platform/render/live_list.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Light : public Component, public LiveList<Light> {
 public:
  Color color{1, 0.97f, 0.9f, 1};             ///< sunlight
  float intensity = 1;                        ///< 0-2
  Color ambientColor{0.55f, 0.6f, 0.68f, 1};  ///< the shadow side is never black
  Color fogColor{0.75f, 0.9f, 0.97f, 1};
  float fogDensity = 0.008f;  ///< per metre; 0 turns the haze off

  static void describe(Schema<Light>& s) {
    s.field("Color", &Light::color)
        .field("Intensity", &Light::intensity)
        .field("AmbientColor", &Light::ambientColor)
        .field("FogColor", &Light::fogColor)
        .field("FogDensity", &Light::fogDensity);
  }

  /// The first live light in creation order, or null (the renderer then uses these defaults).
  static Light* sun();

  void onEnable() override { join(this); }
  void onDisable() override { leave(this); }
};

}  // namespace tp
