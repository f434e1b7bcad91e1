#pragma once
// The mixer: a fixed set of voices (one music voice, a pool of effect voices) summed into float
// stereo with live channel gains. It knows nothing of SDL: the audio device calls mix() from its
// callback, the null device calls advance() once a frame, and tests call either offline.
// Not thread-safe by itself; the Audio facade guards every call with the device's lock.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/sound_clip.h"

namespace tp {

enum class AudioChannel { Music, Effects };

/// Names one play of a clip; 0 is "no sound". Ids are never reused within a run.
using SoundId = uint32_t;

/// What a voice is doing now, for tests and the debug panel.
struct LiveVoice {
  SoundId id = 0;
  std::string clip;
  AudioChannel channel = AudioChannel::Effects;
  float volume = 1;  ///< the volume it was played at
  float pitch = 1;
  bool loop = false;
  float gain = 1;       ///< what reaches the output now: volume x channel volume, 0 when muted
  double position = 0;  ///< seconds into the clip
};

class Mixer {
 public:
  static constexpr int kEffectVoices = 32;  ///< a further effect steals the oldest playing one

  explicit Mixer(int sampleRate = 48000) : sampleRate_(sampleRate) {}
  int sampleRate() const { return sampleRate_; }

  /// The clip must outlive the voice (the sound bank does). Volume 0..1, pitch 0.25..4 (2 = an
  /// octave up and half as long); values outside are clamped.
  SoundId playEffect(const SoundClip& clip, float volume, float pitch = 1, bool loop = false);
  /// Music loops. Playing starts the clip from its beginning with a new id, replacing what played
  /// (the same clip included: asking again restarts the tune).
  SoundId playMusic(const SoundClip& clip, float volume);
  void stop(SoundId id);
  void stopMusic();
  void stopAll();
  bool playing(SoundId id) const;

  /// Channel volume 0..1 (default 1): a live gain over every voice of the channel, playing or not.
  void setChannelVolume(AudioChannel channel, float volume);
  float channelVolume(AudioChannel channel) const { return volume_[index(channel)]; }
  void setMuted(AudioChannel channel, bool muted) { muted_[index(channel)] = muted; }
  bool muted(AudioChannel channel) const { return muted_[index(channel)]; }
  float channelGain(AudioChannel channel) const { return muted(channel) ? 0.0f : channelVolume(channel); }

  /// Writes `frames` interleaved stereo frames (2 x frames floats), clamped to -1..1.
  void mix(float* stereo, int frames);
  /// Moves every voice on by `frames` without making sound (the null device).
  void advance(int frames);

  std::vector<LiveVoice> liveVoices() const;

 private:
  struct Voice {
    const SoundClip* clip = nullptr;  // null = free
    SoundId id = 0;
    double position = 0;  // in clip samples
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    AudioChannel channel = AudioChannel::Effects;
  };
  static size_t index(AudioChannel c) { return c == AudioChannel::Music ? 0 : 1; }
  static bool step(Voice& v, double samples);  // false when a one-shot ran out

  int sampleRate_;
  SoundId nextId_ = 1;
  std::array<float, 2> volume_{1, 1};
  std::array<bool, 2> muted_{false, false};
  Voice music_;
  std::array<Voice, kEffectVoices> effects_{};
};

}  // namespace tp
