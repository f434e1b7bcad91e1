/*
 * Static front end that passes the game's sound calls to the mixer under the device's lock.
 * start() builds the mixer, device and bank, and shutdown() drops them. A play is recorded first,
 * then looked up in the bank, then handed to the mixer, whose id completes the record. A null
 * mixer_ means audio is not started, and the calls then do nothing or return defaults.
 */
#include "platform/audio/audio.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_bank.h"
#include "platform/time/time.h"

namespace tp {

namespace {
constexpr int kSampleRate = 48000;
}

std::shared_ptr<const SoundBank> Audio::bank_;
std::unique_ptr<Mixer> Audio::mixer_;
std::unique_ptr<AudioDevice> Audio::device_;
std::vector<PlayRecord> Audio::records_;
std::vector<std::string> Audio::warned_;

void Audio::start(Assets& assets, bool withDevice) {
  // Lets start() be called again while running. The mixer has to come before the device, which
  // takes a reference to it.
  shutdown();
  mixer_ = std::make_unique<Mixer>(kSampleRate);
  if (withDevice) device_ = openSdlAudioDevice(*mixer_);
  // nobody hears a run without output: its clips are lengths only, so voices keep the same times
  bank_ = SoundBank::load(assets, kSampleRate, device_ != nullptr);
  if (!device_) device_ = makeNullAudioDevice(*mixer_);
  records_.clear();
  records_.reserve(kMaxRecords);
  warned_.clear();
}

// The records are left alone, so they can still be read after shutdown; the next start() clears
// them.
void Audio::shutdown() {
  device_.reset();  // first: the callback stops touching the mixer
  mixer_.reset();
  bank_.reset();
}

bool Audio::hasOutput() {
  return device_ && device_->hasOutput();
}

SoundId Audio::play(AudioChannel channel, std::string_view name, float volume, float pitch, bool loop) {
  // With 1024 records, the next play drops the oldest 512 and becomes number 513.
  if (records_.size() >= kMaxRecords)  // keeps the capacity: no allocation in a long run
    records_.erase(records_.begin(), records_.begin() + kMaxRecords / 2);
  // Recorded with id 0 before anything can fail, so plays without a mixer or with an unknown clip
  // still show up. The reference r stays valid because nothing else is added before the id is set.
  PlayRecord& r = records_.emplace_back(PlayRecord{std::string(name), channel, volume, pitch, Time::time, 0});
  if (!mixer_) return 0;
  const SoundClip* c = bank_->find(name);
  if (!c) {
    // Each unknown name is logged once per start(), however often it is played.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
      spdlog::warn("audio: no clip \"{}\" in assets/data/sounds.json; add it under \"clips\" or fix the name",
                   name);
      warned_.emplace_back(name);
    }
    return 0;
  }
  AudioLock lock(device_.get());
  // Music takes only the clip and volume; pitch and loop matter for effects alone.
  r.id = channel == AudioChannel::Music ? mixer_->playMusic(*c, volume)
                                        : mixer_->playEffect(*c, volume, pitch, loop);
  return r.id;
}

SoundId Audio::playMusic(std::string_view clip, float volume) {
  return play(AudioChannel::Music, clip, volume, 1, true);
}

SoundId Audio::playEffect(std::string_view clip, float volume, float pitch, bool loop) {
  return play(AudioChannel::Effects, clip, volume, pitch, loop);
}

void Audio::stopMusic() {
  if (!mixer_) return;
  AudioLock lock(device_.get());
  mixer_->stopMusic();
}

void Audio::stop(SoundId id) {
  if (!mixer_) return;
  AudioLock lock(device_.get());
  mixer_->stop(id);
}

void Audio::stopAll() {
  if (!mixer_) return;
  AudioLock lock(device_.get());
  mixer_->stopAll();
}

bool Audio::isPlaying(SoundId id) {
  if (!mixer_) return false;
  AudioLock lock(device_.get());
  return mixer_->playing(id);
}

// A volume set before start() is dropped, not kept for later.
void Audio::setChannelVolume(AudioChannel channel, float volume) {
  if (!mixer_) return;
  AudioLock lock(device_.get());
  mixer_->setChannelVolume(channel, volume);
}

float Audio::channelVolume(AudioChannel channel) {
  return mixer_ ? mixer_->channelVolume(channel) : 1.0f;
}

void Audio::setMuted(AudioChannel channel, bool muted) {
  if (!mixer_) return;
  AudioLock lock(device_.get());
  mixer_->setMuted(channel, muted);
}

bool Audio::muted(AudioChannel channel) {
  return mixer_ && mixer_->muted(channel);
}

void Audio::update(double realSeconds) {
  if (device_) device_->update(realSeconds);
}

std::vector<LiveVoice> Audio::liveVoices() {
  if (!mixer_) return {};
  AudioLock lock(device_.get());
  // The result is built before the lock is released, so the caller can read it without holding the
  // lock.
  return mixer_->liveVoices();
}

const SoundClip* Audio::clip(std::string_view name) {
  return bank_ ? bank_->find(name) : nullptr;
}

}  // namespace tp
