#pragma once
// WaterSurface: the sea. A translucent plane of `size` metres centred on its object, with gentle
// waves moved in the vertex shader; drawn after everything solid so the sand shows through.

#include "platform/render/live_list.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class WaterSurface : public Component, public LiveList<WaterSurface> {
 public:
  Vec2 size{40, 40};                           ///< metres along x and z
  Color color{0.1f, 0.78f, 0.82f, 0.72f};      ///< turquoise; alpha is how much sand shows through
  Color deepColor{0.02f, 0.45f, 0.65f, 0.9f};  ///< seen at grazing angles
  float waveHeight = 0.12f;                    ///< metres, crest to rest
  float waveSpeed = 1;                         ///< 1 = a calm day

  static void describe(Schema<WaterSurface>& s) {
    s.field("Size", &WaterSurface::size)
        .field("Color", &WaterSurface::color)
        .field("DeepColor", &WaterSurface::deepColor)
        .field("WaveHeight", &WaterSurface::waveHeight)
        .field("WaveSpeed", &WaterSurface::waveSpeed);
  }

  void onEnable() override { join(this); }
  void onDisable() override { leave(this); }
};

}  // namespace tp
