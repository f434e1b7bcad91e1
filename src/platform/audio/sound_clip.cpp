/*
 * Renders clip definitions into mono samples. For each layer, synthesize() seeds a noise source
 * and calls renderSegment() once for a tone or once per note; each segment is shaped by oscillator
 * or noise, filters and envelope, then added to the clip's buffer. Echo, clip volume and the peak
 * check follow in that order, on the finished sum. unrendered() takes only the length, by the same
 * rounding.
 */
#include "platform/audio/sound_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <spdlog/spdlog.h>

namespace tp {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// Noise comes from a fixed-seed xorshift per clip and layer rather than the game's random stream:
/// the same clip always sounds the same, and starting the audio never shifts the game's numbers.
struct NoiseSource {
  uint32_t state;
  float b[7] = {};  // pink-noise filter taps
  // Xorshift never leaves a zero state, so a zero seed is swapped for a non-zero constant.
  explicit NoiseSource(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  float white() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state to about -1..1: 2147483648 gives 0.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
  // A sum of one-pole filters approximating a -3 dB/octave slope, scaled to about -1..1.
  float pink() {
    const float w = white();
    b[0] = 0.99886f * b[0] + w * 0.0555179f;
    b[1] = 0.99332f * b[1] + w * 0.0750759f;
    b[2] = 0.96900f * b[2] + w * 0.1538520f;
    b[3] = 0.86650f * b[3] + w * 0.3104856f;
    b[4] = 0.55000f * b[4] + w * 0.5329522f;
    b[5] = -0.7616f * b[5] - w * 0.0168980f;
    const float p = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362f;
    // Holds this call's white noise for the next sum, so it must be set after p is computed.
    b[6] = w * 0.115926f;
    return p * 0.11f;
  }
};

uint32_t seedOf(const std::string& name, size_t layer) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  // Mixing in the layer index gives two noise layers of one clip different streams.
  return (h ^ static_cast<uint32_t>(layer + 1)) * 16777619u;
}

// Expects phase in 0..1, one full cycle. The triangle runs from -1 at 0 up to 1 at 0.5 and back.
// Noise waveforms are handled by the caller and give 0 here.
float oscillator(Waveform w, double phase) {
  switch (w) {
    case Waveform::Sine:
      return static_cast<float>(std::sin(kTwoPi * phase));
    case Waveform::Square:
      return phase < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
      return static_cast<float>(1.0 - 4.0 * std::abs(phase - 0.5));
    case Waveform::Saw:
      return static_cast<float>(2.0 * phase - 1.0);
    default:
      return 0.0f;
  }
}

// Attack, decay and sustain run until the gate, then the release fades from whatever level was
// held there, so a note cut short in its attack does not jump. With len 1, sustain 0.5 and release
// 0.2, attack and decay being over by then, the gate is at 0.8 and t = 0.9 gives 0.5 x 0.5 = 0.25.
// A zero attack or decay skips its branch and so never divides by zero.
float envelopeAt(const Envelope& e, double t, double len) {
  const double release = std::min<double>(e.release, len);
  const double gate = len - release;
  auto held = [&](double at) {
    if (at < e.attack) return at / e.attack;
    if (at < e.attack + e.decay) return 1.0 - (1.0 - e.sustain) * (at - e.attack) / e.decay;
    return static_cast<double>(e.sustain);
  };
  if (t < gate) return static_cast<float>(held(t));
  return static_cast<float>(held(gate) * (release > 0 ? std::max(0.0, 1.0 - (t - gate) / release) : 0.0));
}

/// Adds one tone, note or noise burst of `len` seconds starting at `t0` into `out`.
void renderSegment(std::vector<float>& out, int rate, const SoundLayer& l, double t0, double len, float f0,
                   NoiseSource& noise) {
  const long first = std::lround(t0 * rate);
  // Cut at the end of the buffer; a segment that starts past the end gets a count of zero or less
  // and writes nothing.
  const long count = std::min<long>(std::lround(len * rate), static_cast<long>(out.size()) - first);
  const bool glide = l.sweepTo > 0 && f0 > 0;
  // The share of the gap to the input that the low-pass closes per sample: 1000 Hz at a rate of
  // 48000 gives about 0.12.
  const double lpA = l.lowpass > 0 ? 1.0 - std::exp(-kTwoPi * l.lowpass / rate) : 0;
  const double hpRc = l.highpass > 0 ? 1.0 / (kTwoPi * l.highpass) : 0;
  const double hpA = hpRc / (hpRc + 1.0 / rate);
  // Phase and filter memory start afresh for each segment, but the noise source belongs to the
  // caller, so repeated hits draw different noise.
  double phase = 0, lp = 0, hp = 0, hpIn = 0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double u = t / len;
    double s;
    if (l.wave == Waveform::WhiteNoise) {
      s = noise.white();
    } else if (l.wave == Waveform::PinkNoise) {
      s = noise.pink();
    } else {
      // The glide is even in pitch, not in Hz: from 440 to 880 it passes about 622 halfway, not
      // 660.
      double f = glide ? f0 * std::pow(l.sweepTo / f0, u) : f0;
      if (l.vibrato.rate > 0) f *= std::exp2(l.vibrato.depth / 12.0 * std::sin(kTwoPi * l.vibrato.rate * t));
      s = oscillator(l.wave, phase);
      // Phase is accumulated rather than computed from t, so the wave stays continuous while sweep
      // or vibrato changes f. It is advanced after the sample is taken, so each tone starts at
      // phase 0.
      phase += f / rate;
      phase -= std::floor(phase);
    }
    if (l.lowpass > 0) {
      // A gliding cutoff needs a new coefficient per sample; a fixed one uses the value worked out
      // before the loop.
      const double a = l.lowpassTo > 0
                           ? 1.0 - std::exp(-kTwoPi * l.lowpass * std::pow(l.lowpassTo / l.lowpass, u) / rate)
                           : lpA;
      lp += a * (s - lp);
      s = lp;
    }
    if (l.highpass > 0) {
      hp = hpA * (hp + s - hpIn);
      hpIn = s;
      s = hp;
    }
    out[first + i] += static_cast<float>(s * envelopeAt(l.envelope, t, len) * l.volume);
  }
}

}  // namespace

SoundClip unrendered(const SoundClipDef& def, int rate) {
  SoundClip clip;
  clip.name = def.name;
  clip.sampleRate = rate;
  // Must round exactly as synthesize() does, or silent runs would end voices at other times than
  // audible ones.
  clip.unrenderedLength = static_cast<size_t>(std::lround(static_cast<double>(def.duration) * rate));
  return clip;
}

SoundClip synthesize(const SoundClipDef& def, int rate) {
  SoundClip clip;
  clip.name = def.name;
  clip.sampleRate = rate;
  clip.samples.assign(static_cast<size_t>(std::lround(static_cast<double>(def.duration) * rate)), 0.0f);
  for (size_t li = 0; li < def.layers.size(); ++li) {
    const SoundLayer& l = def.layers[li];
    NoiseSource noise(seedOf(def.name, li));
    if (l.notes.empty()) {
      // A length of 0 means the layer lasts to the end of the clip.
      const double len = l.length > 0 ? l.length : def.duration - l.start;
      renderSegment(clip.samples, rate, l, l.start, len, l.freq, noise);
      continue;
    }
    // A note lasts one step unless noteLength is set; a longer one overlaps the next note, and the
    // two add up.
    const double noteLen = l.noteLength > 0 ? l.noteLength : l.step;
    for (const NoteEvent& n : readNotes(l, nullptr).value_or(std::vector<NoteEvent>{}))
      renderSegment(clip.samples, rate, l, l.start + n.onset, noteLen, n.frequency, noise);
  }
  if (def.echo.delay > 0 && def.echo.feedback > 0) {
    const size_t d = static_cast<size_t>(std::lround(def.echo.delay * rate));
    // Working forwards in place reads samples that already hold their echo, so repeats feed on
    // each other: a feedback of 0.5 gives echoes at 0.5, 0.25, 0.125 and so on.
    for (size_t i = d; i < clip.samples.size(); ++i)
      clip.samples[i] += def.echo.feedback * clip.samples[i - d];
  }
  float peak = 0;
  for (float& s : clip.samples) {
    s *= def.volume;
    peak = std::max(peak, std::abs(s));
  }
  clip.rawPeak = peak;
  if (peak > 1.0f) {
    spdlog::warn(
        "sounds.json: /clips/{}: the layers add up to {:.2f} x full scale; scaled back to avoid "
        "clipping (lower the layer volumes)",
        def.name, peak);
    // Brings the peak to 0.98: a peak of 1.96 gives k = 0.5. rawPeak keeps the value from before.
    const float k = 0.98f / peak;
    for (float& s : clip.samples) s *= k;
  }
  return clip;
}

}  // namespace tp
