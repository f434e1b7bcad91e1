#pragma once
// AnimEffect: what animated scenery asks for from its clip events — a pooled particle burst at
// the object (on the tank's water line above ground, on the sea surface below it) and a sound
// that only plays when the player is near enough to hear it.

#include "platform/scene/asset_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class AnimEffect : public Component {
 public:
  TemplateRef PS;            ///< a pooled particle effect template
  float AquariumHeight = 1;  ///< metres: burst height when the parent stands at or above y 0
  float Size = 1;            ///< the burst's scale
  HyperAudioEvent Sfx;       ///< what PlaySF plays
  Vec2 SFArea{20, 40};       ///< metres: how near (x, then z) the player must be to hear it
  Ref<SceneObject> Target;   ///< the player; default: the object tagged "Player"

  static constexpr float SeaHeight = -0.9f;  ///< metres: burst height for scenery in the sea

  static void describe(Schema<AnimEffect>& s) {
    s.field("PS", &AnimEffect::PS)
        .field("AquariumHeight", &AnimEffect::AquariumHeight)
        .field("Size", &AnimEffect::Size)
        .field("Sfx", &AnimEffect::Sfx)
        .field("SFArea", &AnimEffect::SFArea)
        .field("Target", &AnimEffect::Target);
    s.method("PlayPS", &AnimEffect::PlayPS).method("PlaySF", &AnimEffect::PlaySF);
  }

  void PlayPS();
  void PlaySF();

  void onCreate() override;
};

}  // namespace tp
