#pragma once
// AudioSource: a clip an object plays, set in a scene or template ("the waves loop on the beach",
// "a tank hums"). The Audio facade owns the sound; the source only remembers which play is its own,
// so it can stop a loop when the object goes away.

#include <string>
#include <utility>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

template <class T>
class Schema;
template <class E>
struct EnumNames;

template <>
struct EnumNames<AudioChannel> {
  static const std::vector<std::pair<std::string, AudioChannel>>& entries();
};

class AudioSource : public Component {
 public:
  std::string Clip;                              ///< a clip name from sounds.json
  AudioChannel Channel = AudioChannel::Effects;  ///< "Music" replaces the playing tune
  float Volume = 1;                              ///< 0..1
  float Pitch = 1;                               ///< 0.25..4, effects only
  bool PlayOnStart = false;
  bool Loop = false;  ///< effects only (music always loops); a looping effect stops with the object

  static void describe(Schema<AudioSource>& s) {
    s.field("Clip", &AudioSource::Clip)
        .field("Channel", &AudioSource::Channel)
        .field("Volume", &AudioSource::Volume)
        .field("Pitch", &AudioSource::Pitch)
        .field("PlayOnStart", &AudioSource::PlayOnStart)
        .field("Loop", &AudioSource::Loop);
    s.method("Play", &AudioSource::Play).method("Stop", &AudioSource::Stop);
  }

  void Play();
  /// Stops this source's own play; music started by it stops only while it is still that tune.
  void Stop();
  bool isPlaying() const;

  void onStart() override;
  void onDisable() override;

 private:
  SoundId playing_ = 0;
};

}  // namespace tp
