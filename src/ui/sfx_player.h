#pragma once
// SFXPlayer: a sound in the world that plays once, the first frame the player comes near it (a
// gull over the pier, waves on a rock), then switches itself off. Near means within SFArea on x
// and z around the object.

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class SFXPlayer : public Component {
 public:
  HyperAudioEvent Audio;    ///< what plays
  Vec2 SFArea{20, 40};      ///< metres: half-extent on x, then on z
  Ref<SceneObject> Target;  ///< who must come near; default: the object tagged "Player"

  static void describe(Schema<SFXPlayer>& s) {
    s.field("Audio", &SFXPlayer::Audio)
        .field("SFArea", &SFXPlayer::SFArea)
        .field("Target", &SFXPlayer::Target);
  }

  void tick() override;

 private:
  Ref<SceneObject> player_;  // found once, then kept while it lives
  double nextSearch_ = 0;    // game time of the next look for a player while there is none
};

}  // namespace tp
