#include "platform/audio/audio_source.h"

#include "platform/audio/audio.h"
#include "platform/scene/type_registry.h"

namespace tp {

const std::vector<std::pair<std::string, AudioChannel>>& EnumNames<AudioChannel>::entries() {
  static const std::vector<std::pair<std::string, AudioChannel>> e = {{"Music", AudioChannel::Music},
                                                                      {"Effects", AudioChannel::Effects}};
  return e;
}

void AudioSource::Play() {
  // A source holds one loop at a time: playing again restarts it rather than stacking copies.
  if (Loop && Channel == AudioChannel::Effects) Audio::stop(playing_);
  playing_ = Channel == AudioChannel::Music ? Audio::playMusic(Clip, Volume)
                                            : Audio::playEffect(Clip, Volume, Pitch, Loop);
}

void AudioSource::Stop() {
  Audio::stop(playing_);
  playing_ = 0;
}

bool AudioSource::isPlaying() const {
  return Audio::isPlaying(playing_);
}

void AudioSource::onStart() {
  if (PlayOnStart) Play();
}

void AudioSource::onDisable() {
  // A one-shot finishes by itself; a loop would otherwise play on with nobody to stop it.
  if (Loop && Channel == AudioChannel::Effects) Stop();
}

}  // namespace tp
