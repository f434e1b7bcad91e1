#pragma once
// SceneMusic: the tune of a scene, started when the scene starts (the beach theme in Sunny Bay,
// the map theme in the overworld). The same tune carried over from the scene before plays on.

#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class SceneMusic : public Component {
 public:
  HyperAudioEvent Music;  ///< a music event ("sound:music_beach")

  static void describe(Schema<SceneMusic>& s) { s.field("Music", &SceneMusic::Music); }
  void onStart() override { Music.PlayClip(); }
};

}  // namespace tp
