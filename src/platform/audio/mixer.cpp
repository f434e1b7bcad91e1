/*
 * Turns playing clips into sound by keeping a read position per voice. Starting a play fills a
 * voice with a fresh id; mix() or advance() then moves each occupied voice through step(), which
 * wraps loops and reports when a one-shot has run out, so that its slot can be cleared. A null
 * clip marks a free slot.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tp {

namespace {
// std::clamp would let a NaN through to the output, so non-finite input takes the fallback: a NaN
// volume plays at 0, a NaN pitch at 1.
float clampOr(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}
}  // namespace

SoundId Mixer::playEffect(const SoundClip& clip, float volume, float pitch, bool loop) {
  assert(clip.sampleRate == sampleRate_ && "the bank is synthesised at the mixer's rate");
  if (clip.length() == 0) return 0;
  Voice* slot = nullptr;
  for (Voice& v : effects_)
    if (!v.clip) {
      slot = &v;
      break;
    }
  // Ids rise with every play, so the lowest id is the oldest effect. Loops can be taken too, and
  // their old id then stops matching.
  if (!slot)  // all busy: the oldest effect makes way
    slot = &*std::min_element(effects_.begin(), effects_.end(),
                              [](const Voice& a, const Voice& b) { return a.id < b.id; });
  *slot = Voice{&clip,
                nextId_++,
                0.0,
                clampOr(volume, 0, 1, 0),
                clampOr(pitch, 0.25f, 4, 1),
                loop,
                AudioChannel::Effects};
  return slot->id;
}

SoundId Mixer::playMusic(const SoundClip& clip, float volume) {
  assert(clip.sampleRate == sampleRate_ && "the bank is synthesised at the mixer's rate");
  // An empty clip still ends the current tune, so the result is silence rather than the old music.
  if (clip.length() == 0) {
    music_ = {};
    return 0;
  }
  music_ = Voice{&clip, nextId_++, 0.0, clampOr(volume, 0, 1, 0), 1, true, AudioChannel::Music};
  return music_.id;
}

void Mixer::stop(SoundId id) {
  if (id == 0) return;
  if (music_.id == id) music_ = {};
  for (Voice& v : effects_)
    if (v.id == id) v = {};
}

void Mixer::stopMusic() {
  music_ = {};
}

void Mixer::stopAll() {
  music_ = {};
  effects_.fill({});
}

bool Mixer::playing(SoundId id) const {
  if (id == 0) return false;
  if (music_.clip && music_.id == id) return true;
  return std::any_of(effects_.begin(), effects_.end(), [id](const Voice& v) { return v.clip && v.id == id; });
}

void Mixer::setChannelVolume(AudioChannel channel, float volume) {
  // A non-finite volume leaves the channel as it was.
  volume_[index(channel)] = clampOr(volume, 0, 1, volume_[index(channel)]);
}

bool Mixer::step(Voice& v, double samples) {
  const double size = static_cast<double>(v.clip->length());
  v.position += samples;
  if (v.position < size) return true;
  if (!v.loop) return false;
  // One step can pass the end several times, so the remainder is taken: in a looping clip of 100
  // samples, position 98 plus 205 gives 303 and wraps to 3.
  v.position = std::fmod(v.position, size);
  return true;
}

void Mixer::mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  auto render = [&](Voice& v) {
    if (!v.clip) return;
    const float gain = v.volume * channelGain(v.channel);
    const std::vector<float>& s = v.clip->samples;
    const size_t n = s.size();
    if (n == 0) {  // a clip kept without samples plays silence for its length
      if (!step(v, static_cast<double>(v.pitch) * frames)) v = {};
      return;
    }
    for (int f = 0; f < frames; ++f) {
      // Linear interpolation between neighbours; a loop reads across its seam.
      const size_t i = static_cast<size_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(i));
      const float next = i + 1 < n ? s[i + 1] : (v.loop ? s[0] : 0.0f);
      // At position 2.25 with s[2] = 0.4 and s[3] = 0.8, the sample is 0.4 + 0.4 x 0.25 = 0.5
      // before gain.
      const float sample = (s[i] + (next - s[i]) * frac) * gain;
      out[2 * f] += sample;
      out[2 * f + 1] += sample;
      // Clearing the voice nulls its clip, which step() reads, so the loop must end here.
      if (!step(v, v.pitch)) {
        v = {};
        return;
      }
    }
  };
  render(music_);
  for (Voice& v : effects_) render(v);
  // Clamped only after all voices are summed, since a partial sum may pass 1 and come back.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::advance(int frames) {
  auto move = [&](Voice& v) {
    if (v.clip && !step(v, static_cast<double>(v.pitch) * frames)) v = {};
  };
  move(music_);
  for (Voice& v : effects_) move(v);
}

std::vector<LiveVoice> Mixer::liveVoices() const {
  std::vector<LiveVoice> out;
  auto add = [&](const Voice& v) {
    if (v.clip)
      out.push_back({v.id, v.clip->name, v.channel, v.volume, v.pitch, v.loop,
                     v.volume * channelGain(v.channel), v.position / v.clip->sampleRate});
  };
  add(music_);
  for (const Voice& v : effects_) add(v);
  // Slots are reused, so only the id gives the order in which voices started.
  std::sort(out.begin(), out.end(), [](const LiveVoice& a, const LiveVoice& b) { return a.id < b.id; });
  return out;
}

}  // namespace tp
