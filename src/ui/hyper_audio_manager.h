#pragma once
// HyperAudioManager: the one audio player of the run. It is made in the loading scene, survives
// every scene load and plays every sound of the game on two channels of its own object — music
// (one tune at a time, replaced by the next) and effects (one-shots that overlap). A second
// manager (a world scene that carries one for when it is opened on its own) removes itself.
// The engine's Audio facade owns the sound; the manager only decides channel and volume.

#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class AudioSource;

class HyperAudioManager : public Component {
 public:
  Ref<AudioSource> musicSource;  ///< the music channel, made in onCreate
  Ref<AudioSource> sfxSource;    ///< the effects channel, made in onCreate

  static void describe(Schema<HyperAudioManager>& s) {
    s.order(-900);  // before the scenes' components, which may play a sound as they start
  }

  /// The living manager, or null.
  static HyperAudioManager* Instance() { return instance_.get(); }

  /// sfx: starts the clip as a one-shot on the effects channel (earlier ones sound on), then the
  /// channel's volume becomes `volume` — for every effect still sounding. music: the clip becomes
  /// the tune (a different one replaces what plays; the same one plays on) at channel volume
  /// `volume`. Any other type: nothing.
  void PlayClip(std::string_view targetClip, ClipType clipType, float volume);

  void onCreate() override;
  void onDestroy() override;

 private:
  static inline Ref<HyperAudioManager> instance_;
};

}  // namespace tp
