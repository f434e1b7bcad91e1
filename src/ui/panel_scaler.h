#pragma once
// PanelScaler: a world-space sign that grows while the player stands in the box in front of it
// and shrinks back when they leave. The box is BoxSize (x and z extent) around CenterPoint.

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class PanelScaler : public Component {
 public:
  Ref<SceneObject> CenterPoint;     ///< centre of the box; default: this object
  Vec2 BoxSize{4, 4};               ///< metres: the box's full extent on x, then on z
  float SizeIncreaseAmount = 0.2f;  ///< added to the start scale while the player is inside
  float LerpPower = 8;              ///< how fast the scale follows, per second
  Ref<SceneObject> Target;          ///< who counts; default: the object tagged "Player"

  float StartSize = 1;  ///< the local x scale at start

  static void describe(Schema<PanelScaler>& s) {
    s.field("CenterPoint", &PanelScaler::CenterPoint)
        .field("BoxSize", &PanelScaler::BoxSize)
        .field("SizeIncreaseAmount", &PanelScaler::SizeIncreaseAmount)
        .field("LerpPower", &PanelScaler::LerpPower)
        .field("Target", &PanelScaler::Target);
    s.method("ResetSize", &PanelScaler::ResetSize);
  }

  /// Back to the start size at once.
  void ResetSize();

  void onStart() override;
  void tick() override;
};

}  // namespace tp
