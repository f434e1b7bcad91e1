#pragma once
// AlphaSetter: fades a world sprite in and out at a steady speed (the ship's boost glow). The
// sprite keeps its colour; only its alpha moves towards the target, by at most SwitchSpeed a second.

#include "platform/render/sprite_renderer.h"
#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class AlphaSetter : public Component {
 public:
  Ref<SpriteRenderer> target;  ///< default: the sprite on the same object
  float SwitchSpeed = 2;       ///< alpha units per second; > 0
  float MaxAlpha = 1;          ///< 0-1, the alpha when shown

  Color BaseColor;         ///< the sprite's colour at start
  float CurrentAlpha = 0;  ///< what the sprite shows now
  float TargetAlpha = 0;   ///< where it is heading

  static void describe(Schema<AlphaSetter>& s) {
    s.field("target", &AlphaSetter::target)
        .field("SwitchSpeed", &AlphaSetter::SwitchSpeed)
        .field("MaxAlpha", &AlphaSetter::MaxAlpha);
    s.method("Activate", &AlphaSetter::Activate);
  }

  /// true fades towards MaxAlpha, false towards 0.
  void Activate(bool Active) { TargetAlpha = Active ? MaxAlpha : 0.0f; }

  void onStart() override;
  void tick() override;
};

}  // namespace tp
