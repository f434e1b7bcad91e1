/*
 * Plays clips through one music and one effects source on an object that outlives scene loads. The
 * first manager to be created holds instance_; a later one destroys its object before adding any
 * sources.
 */
#include "ui/hyper_audio_manager.h"

#include <algorithm>
#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace tp {

void HyperAudioManager::onCreate() {
  if (HyperAudioManager* living = Instance(); living && living != this) {
    object().destroy();
    return;
  }
  instance_ = this;
  object().setSurvivesSceneLoad(true);
  auto* music = object().addComponent<AudioSource>();
  music->Channel = AudioChannel::Music;
  auto* sfx = object().addComponent<AudioSource>();
  sfx->Channel = AudioChannel::Effects;
  musicSource = music;
  sfxSource = sfx;
}

void HyperAudioManager::onDestroy() {
  // A duplicate being destroyed must not clear the living manager's entry.
  if (instance_ == this) instance_.reset();
}

void HyperAudioManager::PlayClip(std::string_view targetClip, ClipType clipType, float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  switch (clipType) {
    case ClipType::sfx:
      if (AudioSource* s = sfxSource.get()) {
        s->Clip.assign(targetClip);
        // The source stays at full volume so that the requested level is applied once, through the
        // channel; it then holds for the whole channel until the next call.
        s->Volume = 1;
        s->Play();  // a one-shot: the source forgets it and earlier ones sound on
      }
      Audio::setChannelVolume(AudioChannel::Effects, volume);
      break;
    case ClipType::music:
      if (AudioSource* m = musicSource.get()) {
        m->Clip.assign(targetClip);
        m->Volume = 1;
        m->Play();
      }
      Audio::setChannelVolume(AudioChannel::Music, volume);
      break;
  }
}

}  // namespace tp
