#pragma once
// The authored description of the game's sounds (assets/data/sounds.json): every clip is a few
// layers of tones and noise with envelopes, synthesised when the audio starts. There are no sound
// files. The JSON file owns the truth; this is its typed, validated form.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tp {

template <class T>
class Fields;
template <class E>
struct EnumNames;

enum class Waveform { Sine, Square, Triangle, Saw, WhiteNoise, PinkNoise };

template <>
struct EnumNames<Waveform> {
  static const std::vector<std::pair<std::string, Waveform>>& entries();
};

inline bool isNoise(Waveform w) {
  return w == Waveform::WhiteNoise || w == Waveform::PinkNoise;
}

/// Attack-decay-sustain-release, applied to each note of a layer (or to the whole layer).
/// The release ends with the note: a 0.3 s note with a 0.1 s release holds until 0.2 s.
struct Envelope {
  float attack = 0.005f;  ///< seconds from silence to full level, >= 0
  float decay = 0.0f;     ///< seconds from full level down to sustain, >= 0
  float sustain = 1.0f;   ///< level held after the decay, 0..1
  float release = 0.02f;  ///< seconds from sustain to silence at the note's end, >= 0
  static void describe(Fields<Envelope>& f);
};

struct Vibrato {
  float rate = 0.0f;   ///< Hz, 0 = off
  float depth = 0.0f;  ///< semitones either side, 0..12
  static void describe(Fields<Vibrato>& f);
};

/// A feedback echo over the whole clip; the clip's duration must leave room for the tail.
struct Echo {
  float delay = 0.0f;     ///< seconds between repeats, 0 = off, up to 2
  float feedback = 0.0f;  ///< level of each repeat relative to the one before, 0..0.95
  static void describe(Fields<Echo>& f);
};

/// One voice of a clip: a single tone (freq, optional sweep), a sequence of notes, or noise.
struct SoundLayer {
  Waveform wave = Waveform::Sine;
  float freq = 0.0f;        ///< Hz of a single tone, 20..20000 (0 when the layer plays notes)
  float sweepTo = 0.0f;     ///< Hz reached at the tone's end, exponential glide; 0 = no sweep
  std::string notes;        ///< "C4 E4 G4 - C5": note names (# or b), "-" a rest, "|" a bar line
                            ///< (ignored), "x" a hit (noise only)
  float step = 0.0f;        ///< seconds from one note to the next (> 0 when notes are given)
  float noteLength = 0.0f;  ///< seconds each note sounds; 0 = one step (longer notes overlap)
  float start = 0.0f;       ///< seconds into the clip where the layer begins
  float length = 0.0f;      ///< seconds of a tone or noise layer; 0 = to the clip's end
  float volume = 1.0f;      ///< 0..1
  Envelope envelope;
  Vibrato vibrato;
  float lowpass = 0.0f;    ///< Hz cutoff of a one-pole low-pass filter, 0 = off
  float lowpassTo = 0.0f;  ///< Hz the low-pass cutoff glides to over the layer, 0 = constant
  float highpass = 0.0f;   ///< Hz cutoff of a one-pole high-pass filter, 0 = off
  static void describe(Fields<SoundLayer>& f);
};

struct SoundClipDef {
  std::string name;
  float duration = 0.0f;  ///< seconds, > 0 and at most 60; a music clip loops over exactly this
  float volume = 1.0f;    ///< 0..1, applied after mixing the layers
  Echo echo;
  std::vector<SoundLayer> layers;
  static void describe(Fields<SoundClipDef>& f);
};

/// One note of a layer after the notes text is read: onset in seconds from the layer start.
struct NoteEvent {
  float onset = 0;
  float frequency = 0;  ///< Hz; for noise hits, unused
};

/// Reads the notes text; nullopt with `error` naming the bad token otherwise.
std::optional<std::vector<NoteEvent>> readNotes(const SoundLayer& layer, std::string* error);

/// Frequency in Hz of a note name such as "A4" (440), "C#5" or "Bb2"; nullopt when not a note.
std::optional<float> noteFrequency(std::string_view name);

/// Reads a whole sounds document strictly. On failure returns nullopt and sets `error` to
/// "file: /clips/coin/layers/0/wave: what was expected".
std::optional<std::vector<SoundClipDef>> parseSounds(const nlohmann::json& doc, const std::string& file,
                                                     std::string* error);

/// The data check of `tidepool scene check`: empty when sound, else "/json/path: what was expected".
std::string checkSounds(const nlohmann::json& doc);

}  // namespace tp
