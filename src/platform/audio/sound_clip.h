#pragma once
// A synthesised clip: mono float samples at the mixer's rate, made once from its SoundClipDef when
// the audio starts. The clip owns its samples; the mixer's voices only read them. A run with no
// sound output (headless) keeps only each clip's length: voices start, move on and end exactly as
// they would with samples, and nothing is synthesised.

#include <string>
#include <vector>

#include "platform/audio/sound_def.h"

namespace tp {

struct SoundClip {
  std::string name;
  int sampleRate = 48000;       ///< samples per second
  std::vector<float> samples;   ///< mono, -1..1; size = round(duration * sampleRate); empty unrendered
  float rawPeak = 0;            ///< largest |sample| before any rescue from clipping (> 1 means it clipped)
  size_t unrenderedLength = 0;  ///< samples long, for a clip kept without its samples; else 0

  /// Samples long, rendered or not.
  size_t length() const { return samples.empty() ? unrenderedLength : samples.size(); }
  double seconds() const { return static_cast<double>(length()) / sampleRate; }
};

/// The clip `def` would synthesise, without its samples: its name, rate and length only.
SoundClip unrendered(const SoundClipDef& def, int sampleRate);

/// Renders every layer of `def` offline. A clip whose layers add up past full scale is scaled back
/// under it, with a warning naming the clip (lower its layer volumes to fix it).
SoundClip synthesize(const SoundClipDef& def, int sampleRate);

}  // namespace tp
