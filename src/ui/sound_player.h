#pragma once
// SoundPlayer: lets buttons and clip events in scene data play a shared sound event by name
// ("button", "pop"), through the audio manager that lives for the whole run.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class SoundPlayer : public Component {
 public:
  static void describe(Schema<SoundPlayer>& s) { s.method("Play", &SoundPlayer::Play); }
  /// Plays the event `name` of sound_events.json; an unknown name logs and plays nothing.
  void Play(std::string name) { HyperAudioEvent::Named(name).PlayClip(); }
};

}  // namespace tp
