/*
 * Reads and checks the sounds document. parseSounds() walks the clips, lets readJson() fill each
 * definition through the describe() field lists, then applies the range and consistency rules of
 * validateClip() and validateLayer(). The first problem is thrown as a LoadError carrying its
 * place and turned into an error string at the end, so a document gives all of its clips or none.
 * Note text is parsed by readNotes(), which serves both this check and the synthesis.
 */
#include "platform/audio/sound_def.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/scene/json_read.h"
#include "platform/scene/type_registry.h"

namespace tp {

const std::vector<std::pair<std::string, Waveform>>& EnumNames<Waveform>::entries() {
  // These strings are the names used in data; the noise waveforms go by "white" and "pink".
  static const std::vector<std::pair<std::string, Waveform>> e = {
      {"sine", Waveform::Sine}, {"square", Waveform::Square},    {"triangle", Waveform::Triangle},
      {"saw", Waveform::Saw},   {"white", Waveform::WhiteNoise}, {"pink", Waveform::PinkNoise}};
  return e;
}

void Envelope::describe(Fields<Envelope>& f) {
  f.field("attack", &Envelope::attack)
      .field("decay", &Envelope::decay)
      .field("sustain", &Envelope::sustain)
      .field("release", &Envelope::release);
}

void Vibrato::describe(Fields<Vibrato>& f) {
  f.field("rate", &Vibrato::rate).field("depth", &Vibrato::depth);
}

void Echo::describe(Fields<Echo>& f) {
  f.field("delay", &Echo::delay).field("feedback", &Echo::feedback);
}

void SoundLayer::describe(Fields<SoundLayer>& f) {
  f.field("wave", &SoundLayer::wave)
      .field("freq", &SoundLayer::freq)
      .field("sweepTo", &SoundLayer::sweepTo)
      .field("notes", &SoundLayer::notes)
      .field("step", &SoundLayer::step)
      .field("noteLength", &SoundLayer::noteLength)
      .field("start", &SoundLayer::start)
      .field("length", &SoundLayer::length)
      .field("volume", &SoundLayer::volume)
      .field("envelope", &SoundLayer::envelope)
      .field("vibrato", &SoundLayer::vibrato)
      .field("lowpass", &SoundLayer::lowpass)
      .field("lowpassTo", &SoundLayer::lowpassTo)
      .field("highpass", &SoundLayer::highpass);
}

// The name is not a field: parseSounds() takes it from the clip's key.
void SoundClipDef::describe(Fields<SoundClipDef>& f) {
  f.field("duration", &SoundClipDef::duration)
      .field("volume", &SoundClipDef::volume)
      .field("echo", &SoundClipDef::echo)
      .field("layers", &SoundClipDef::layers);
}

// Accepts a capital A to G, an optional # or b, and one octave digit 0..8; anything else gives
// nullopt.
std::optional<float> noteFrequency(std::string_view name) {
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitone[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#')
    ++semitone, ++i;
  else if (name[i] == 'b')
    --semitone, ++i;
  // Exactly one character must be left, and testing that first keeps name[i] in range: "C#" stops
  // here with i = 2.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return std::nullopt;
  // A4 gives 12 x 5 + 9 = 69, hence 440 Hz; C4 gives 60, about 261.6 Hz. A flat on C makes the
  // semitone -1, so Cb4 comes out as 59, the same as B3.
  const int midi = 12 * (name[i] - '0' + 1) + semitone;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Splits the text at spaces and gives each note or rest one slot of `step` seconds. With a step of
// 0.25, "C4 | - E4" puts C4 at 0 and E4 at 0.5: the bar line takes no time, the rest takes one
// slot. Text with only rests gives an empty list, not a failure. `error` may be null.
std::optional<std::vector<NoteEvent>> readNotes(const SoundLayer& layer, std::string* error) {
  std::vector<NoteEvent> out;
  size_t slot = 0, index = 0, pos = 0;
  const std::string& s = layer.notes;
  while (pos < s.size()) {
    if (s[pos] == ' ') {
      ++pos;
      continue;
    }
    const size_t end = std::min(s.find(' ', pos), s.size());
    const std::string_view token(s.data() + pos, end - pos);
    pos = end;
    // Counts every token from 1, bar lines and rests included, so the number in the message
    // matches what a reader counts in the text.
    ++index;
    if (token == "|") continue;
    const float onset = static_cast<float>(slot++) * layer.step;
    if (token == "-") continue;
    // A hit has no pitch, so its frequency is 0; on a tone layer "x" falls through to the error.
    if (token == "x" && isNoise(layer.wave)) {
      out.push_back({onset, 0});
      continue;
    }
    if (auto f = noteFrequency(token)) {
      out.push_back({onset, *f});
      continue;
    }
    if (error)
      *error = fmt::format(
          "token {} \"{}\" is not a note: expected a name like C4, F#3 or Bb2, \"-\" for a "
          "rest{}",
          index, token, isNoise(layer.wave) ? " or \"x\" for a hit" : "");
    return std::nullopt;
  }
  return out;
}

namespace {

// A NaN fails both comparisons and so counts as not audible.
bool isAudible(float hz) {
  return hz >= 20.0f && hz <= 20000.0f;
}

/// The strict checks the reader cannot express; each throws through `ctx` at the right path.
void validateLayer(SoundLayer& l, const SoundClipDef& clip, LoadContext& ctx) {
  // The guard adds the key to the error's path while fail() throws.
  auto failAt = [&](const char* key, const std::string& msg) {
    PathGuard g(ctx, key);
    ctx.fail(msg);
  };
  // The checks negate the accepted range instead of testing for bad values, because a NaN fails
  // every comparison and is refused this way too.
  if (!(l.volume >= 0 && l.volume <= 1))
    failAt("volume", fmt::format("expected a level in 0..1, got {}", l.volume));
  if (!(l.start >= 0 && l.start < clip.duration))
    failAt("start",
           fmt::format("expected seconds in 0..{} (the clip's duration), got {}", clip.duration, l.start));
  const Envelope& e = l.envelope;
  if (!(e.attack >= 0 && e.decay >= 0 && e.release >= 0 && e.sustain >= 0 && e.sustain <= 1))
    failAt("envelope", "expected attack, decay and release >= 0 seconds and sustain in 0..1");
  if (!(l.vibrato.rate >= 0 && l.vibrato.depth >= 0 && l.vibrato.depth <= 12))
    failAt("vibrato", "expected a rate >= 0 Hz and a depth in 0..12 semitones");
  // Zero switches these off, so only other values must lie in the audible range.
  for (auto [key, hz] : {std::pair{"lowpass", l.lowpass},
                         {"lowpassTo", l.lowpassTo},
                         {"highpass", l.highpass},
                         {"sweepTo", l.sweepTo}})
    if (hz != 0 && !isAudible(hz)) failAt(key, fmt::format("expected 0 (off) or 20..20000 Hz, got {}", hz));
  if (l.lowpassTo != 0 && l.lowpass == 0)
    failAt("lowpassTo", "a low-pass glide needs a \"lowpass\" to start from");

  float end = 0;
  if (!l.notes.empty()) {
    // A non-zero value counts as given, so an explicit 0 passes here and in the similar checks
    // below.
    if (l.freq != 0) failAt("freq", "give either \"freq\" or \"notes\", not both");
    if (l.sweepTo != 0) failAt("sweepTo", "a sweep applies to a single tone, not to \"notes\"");
    if (l.length != 0) failAt("length", "a layer of notes lasts as long as its notes: use \"noteLength\"");
    if (!(l.step > 0)) failAt("step", "expected the seconds from one note to the next (> 0)");
    if (!(l.noteLength >= 0)) failAt("noteLength", "expected seconds >= 0");
    std::string error;
    auto notes = readNotes(l, &error);
    // failAt() does not return, so the notes are read below only when parsing succeeded and the
    // list has a last element.
    if (!notes) failAt("notes", error);
    if (notes->empty()) failAt("notes", "expected at least one note");
    // Notes share one length, so the last one ends last. Trailing rests do not count: "C4 - -"
    // with a step of 0.5 ends 0.5 s after the start.
    end = l.start + notes->back().onset + (l.noteLength > 0 ? l.noteLength : l.step);
  } else {
    if (l.step != 0 || l.noteLength != 0) failAt("step", "\"step\" and \"noteLength\" need \"notes\"");
    if (isNoise(l.wave)) {
      if (l.freq != 0 || l.sweepTo != 0)
        failAt("freq", "a noise layer has no pitch: shape it with lowpass/highpass");
    } else if (!isAudible(l.freq)) {
      failAt("freq", fmt::format("a tone needs \"freq\" in 20..20000 Hz (or \"notes\"), got {}", l.freq));
    }
    if (!(l.length >= 0)) failAt("length", "expected seconds >= 0 (0 = to the clip's end)");
    // With a length of 0 the layer ends at the clip's duration, so it passes the check below.
    end = l.start + (l.length > 0 ? l.length : clip.duration - l.start);
  }
  // The small margin lets float rounding through when notes are meant to end exactly with the
  // clip.
  if (end > clip.duration + 1e-4f)
    ctx.fail(
        fmt::format("the layer ends at {:.3f} s, after the clip's duration of {} s: lengthen the clip or "
                    "shorten the layer",
                    end, clip.duration));
}

void validateClip(SoundClipDef& c, const Json& j, LoadContext& ctx) {
  // Asks the JSON itself, since the filled struct no longer shows whether a key was present.
  if (!j.contains("duration")) ctx.fail("expected \"duration\" (seconds)");
  if (!j.contains("layers")) ctx.fail("expected \"layers\" (a list of tones and noises)");
  auto failAt = [&](const char* key, const std::string& msg) {
    PathGuard g(ctx, key);
    ctx.fail(msg);
  };
  // Checked before the layers, whose start and end are measured against this duration.
  if (!(c.duration > 0 && c.duration <= 60))
    failAt("duration", fmt::format("expected seconds in (0, 60], got {}", c.duration));
  if (!(c.volume >= 0 && c.volume <= 1))
    failAt("volume", fmt::format("expected a level in 0..1, got {}", c.volume));
  if (!(c.echo.delay >= 0 && c.echo.delay <= 2 && c.echo.feedback >= 0 && c.echo.feedback <= 0.95f))
    failAt("echo", "expected a delay in 0..2 seconds and a feedback in 0..0.95");
  if (c.layers.empty()) failAt("layers", "expected at least one layer");
  PathGuard g(ctx, "layers");
  for (size_t i = 0; i < c.layers.size(); ++i) {
    // The index joins "layers" on the path, so an error names the exact layer.
    PathGuard gi(ctx, i);
    validateLayer(c.layers[i], c, ctx);
  }
}

}  // namespace

std::optional<std::vector<SoundClipDef>> parseSounds(const Json& doc, const std::string& file,
                                                     std::string* error) {
  // The file name given here is what errors start with.
  LoadContext ctx(nullptr, file);
  try {
    if (!doc.is_object()) ctx.expected("an object with \"clips\"", doc);
    // Unknown keys are refused so that a misspelt one is reported instead of ignored; "comment" is
    // let through unread.
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "clips" && it.key() != "comment")
        ctx.fail("unknown key \"" + it.key() + "\"; expected \"clips\"");
    if (!doc.contains("clips")) ctx.fail("expected \"clips\": an object of clips by name");
    const Json& clips = doc["clips"];
    PathGuard g(ctx, "clips");
    if (!clips.is_object()) ctx.expected("an object of clips by name", clips);
    std::vector<SoundClipDef> out;
    for (auto it = clips.begin(); it != clips.end(); ++it) {
      PathGuard gc(ctx, it.key());
      SoundClipDef def;
      readJson(it.value(), def, ctx);
      // Must be set before the definition is stored: the name picks the bank entry and seeds the
      // clip's noise.
      def.name = it.key();
      validateClip(def, it.value(), ctx);
      out.push_back(std::move(def));
    }
    return out;
  } catch (const LoadError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string checkSounds(const Json& doc) {
  // The checker prefixes the file itself, so read under an empty name and drop its ": ".
  std::string error;
  // An empty string means the document passed.
  if (parseSounds(doc, "", &error)) return {};
  return error.rfind(": ", 0) == 0 ? error.substr(2) : error;
}

}  // namespace tp
