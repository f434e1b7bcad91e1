#pragma once
// Audio: what game code calls to make sound. Two channels: music (one looping clip at a time)
// and effects (overlapping one-shots). The facade owns the sound bank, the mixer and the device;
// it also keeps a list of every play, which is how tests and headless runs hear the game.
// All calls come from the game thread. Before start() (or after shutdown()) plays are still
// recorded but nothing mixes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/mixer.h"

namespace tp {

class Assets;
class AudioDevice;
class SoundBank;

/// One call to playMusic/playEffect, as the game asked for it.
struct PlayRecord {
  std::string clip;
  AudioChannel channel = AudioChannel::Effects;
  float volume = 1;  ///< the volume passed in (before channel volume)
  float pitch = 1;
  double time = 0;  ///< game seconds (Time::time) when it was asked for
  SoundId id = 0;   ///< 0 when nothing could play (an unknown clip, or audio not started)
};

class Audio {
 public:
  /// Opens the SDL output when `withDevice` (quietly falling back to the null device when there is
  /// none), then synthesises the bank from the assets' sounds.json; with the null device nobody
  /// hears it, so the clips keep only their lengths (voices end at the same times). Resets the
  /// channel volumes, mutes and the record list to their defaults.
  static void start(Assets& assets, bool withDevice);
  static void shutdown();
  static bool started() { return mixer_ != nullptr; }
  /// True when sound really goes out of a speaker.
  static bool hasOutput();

  static SoundId playMusic(std::string_view clip, float volume = 1);
  static void stopMusic();
  /// pitch 0.25..4 (1 = as authored); loop keeps it going until stop().
  static SoundId playEffect(std::string_view clip, float volume = 1, float pitch = 1, bool loop = false);
  static void stop(SoundId id);
  static void stopAll();
  static bool isPlaying(SoundId id);

  static void setChannelVolume(AudioChannel channel, float volume);  ///< 0..1, default 1, applies live
  static float channelVolume(AudioChannel channel);
  static void setMusicVolume(float v) { setChannelVolume(AudioChannel::Music, v); }
  static void setEffectsVolume(float v) { setChannelVolume(AudioChannel::Effects, v); }
  static void setMuted(AudioChannel channel, bool muted);  ///< default false, applies live
  static bool muted(AudioChannel channel);

  /// Once a frame with the frame's unscaled seconds (AudioSystem calls it).
  static void update(double realSeconds);

  /// Every play since start(), oldest first; the oldest are dropped past kMaxRecords.
  static const std::vector<PlayRecord>& recorded() { return records_; }
  static void clearRecorded() { records_.clear(); }
  static constexpr size_t kMaxRecords = 1024;

  static std::vector<LiveVoice> liveVoices();
  /// The clip (without samples on the null device), or null when the bank has no such clip.
  static const SoundClip* clip(std::string_view name);

 private:
  static SoundId play(AudioChannel channel, std::string_view clip, float volume, float pitch, bool loop);

  // Defined in audio.cpp, where the device type is complete.
  static std::shared_ptr<const SoundBank> bank_;
  static std::unique_ptr<Mixer> mixer_;
  static std::unique_ptr<AudioDevice> device_;
  static std::vector<PlayRecord> records_;
  static std::vector<std::string> warned_;  // unknown clip names already reported
};

}  // namespace tp
