// Synthesis: the game's clips sound, fit their length and never clip; pitches, sweeps and echoes
// land where the file says.

#include <cmath>

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_bank.h"

namespace tp {
namespace {

constexpr int kClipRate = 48000;

double rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

/// Cycles per second from upward zero crossings over [from, to).
double frequency(const std::vector<float>& s, size_t from, size_t to) {
  int ups = 0;
  for (size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++ups;
  return ups * double(kClipRate) / double(to - from);
}

TEST(Synthesis, EveryGameClipIsAudibleUnclippedAndAsLongAsAuthored) {
  std::string error;
  auto defs = parseSounds(test::soundsFile(), "sounds.json", &error);
  ASSERT_TRUE(defs) << error;
  const SoundBank bank(*defs, kClipRate);
  for (const SoundClipDef& def : *defs) {
    SCOPED_TRACE(def.name);
    const SoundClip* clip = bank.find(def.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples.size(), size_t(std::lround(double(def.duration) * kClipRate)));
    EXPECT_LE(clip->rawPeak, 1.0f) << "the layers add up past full scale";
    EXPECT_GT(clip->rawPeak, 0.1f) << "barely audible";
    EXPECT_GT(rms(clip->samples, 0, clip->samples.size()), 0.01);
    for (float s : clip->samples) ASSERT_TRUE(std::isfinite(s));
    if (def.name.starts_with("music_")) {
      EXPECT_GE(def.duration, 8.0f);
      EXPECT_LE(def.duration, 16.0f);
      // A loop keeps playing to its last bar: no silent stretch before the seam.
      const size_t n = clip->samples.size();
      EXPECT_GT(rms(clip->samples, n - n / 8, n), 0.01);
    }
  }
}

// A bank nobody hears (headless) keeps each clip's length and nothing else; its voices play, move
// on and end on the same sample as the rendered clip's, and mixing them adds silence.
TEST(Synthesis, AnUnrenderedBankKeepsEveryClipsLengthAndVoicesEndAsRenderedOnesDo) {
  std::string error;
  auto defs = parseSounds(test::soundsFile(), "sounds.json", &error);
  ASSERT_TRUE(defs) << error;
  const SoundBank heard(*defs, kClipRate), unheard(*defs, kClipRate, false);
  for (const SoundClipDef& def : *defs) {
    SCOPED_TRACE(def.name);
    const SoundClip* r = heard.find(def.name);
    const SoundClip* u = unheard.find(def.name);
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->samples.empty());
    EXPECT_EQ(u->length(), r->samples.size());
    EXPECT_DOUBLE_EQ(u->seconds(), r->seconds());

    Mixer a(kClipRate), b(kClipRate);
    const SoundId ia = a.playEffect(*r, 1, 1.5f, false), ib = b.playEffect(*u, 1, 1.5f, false);
    ASSERT_NE(ib, 0u) << "an unrendered clip still plays";
    const int steps = int(r->samples.size() / 1000 + 2);
    for (int i = 0; i < steps; ++i) {
      a.advance(667);
      b.advance(667);
      ASSERT_EQ(a.playing(ia), b.playing(ib)) << "after " << (i + 1) * 667 << " samples";
    }
    EXPECT_FALSE(b.playing(ib));
  }
  Mixer m(kClipRate);
  m.playMusic(*unheard.find(defs->front().name), 1);
  std::vector<float> out(2 * 256, 1.0f);
  m.mix(out.data(), 256);
  for (float s : out) ASSERT_EQ(s, 0.0f);
}

TEST(Synthesis, TonesSoundAtTheirPitch) {
  const nlohmann::json flat = {{"attack", 0}, {"decay", 0}, {"sustain", 1}, {"release", 0}};
  struct Case {
    const char* what;
    nlohmann::json layer;
    double firstHalfHz, secondHalfHz;
  };
  const Case cases[] = {
      {"sine", {{"wave", "sine"}, {"freq", 1000}}, 1000, 1000},
      {"square", {{"wave", "square"}, {"freq", 250}}, 250, 250},
      {"saw", {{"wave", "saw"}, {"freq", 330}}, 330, 330},
      {"note names", {{"wave", "triangle"}, {"notes", "A4 A5"}, {"step", 0.5}}, 440, 880},
      // An exponential glide 200 -> 800 Hz passes 400 Hz halfway; its halves average 288.5 and 577 Hz.
      {"sweep", {{"wave", "sine"}, {"freq", 200}, {"sweepTo", 800}}, 288.5, 577},
  };
  for (const auto& c : cases) {
    nlohmann::json layer = c.layer;
    layer["envelope"] = flat;
    const SoundClip clip = synthesize(test::clipDef({{"duration", 1.0}, {"layers", {layer}}}), kClipRate);
    const size_t half = clip.samples.size() / 2;
    EXPECT_NEAR(frequency(clip.samples, 0, half), c.firstHalfHz, c.firstHalfHz * 0.02) << c.what;
    EXPECT_NEAR(frequency(clip.samples, half, 2 * half), c.secondHalfHz, c.secondHalfHz * 0.02) << c.what;
  }
}

TEST(Synthesis, EnvelopeShapesAndEchoRepeats) {
  // A 0.05 s blip at the start; the echo repeats it at 0.2 s and 0.4 s, each time at half level.
  const SoundClip clip = synthesize(
      test::clipDef(
          {{"duration", 0.5},
           {"echo", {{"delay", 0.2}, {"feedback", 0.5}}},
           {"layers",
            {{{"wave", "sine"},
              {"freq", 1000},
              {"length", 0.05},
              {"envelope", {{"attack", 0.01}, {"decay", 0}, {"sustain", 1}, {"release", 0.01}}}}}}}),
      kClipRate);
  auto window = [&](double from, double to) {
    return rms(clip.samples, size_t(from * kClipRate), size_t(to * kClipRate));
  };
  const double blip = window(0.01, 0.04);
  EXPECT_NEAR(blip, std::sqrt(0.5), 0.01);      // full-level sine between attack and release
  EXPECT_LT(std::abs(clip.samples[0]), 0.01f);  // the attack starts from silence
  EXPECT_LT(window(0.06, 0.19), 1e-6);
  EXPECT_NEAR(window(0.21, 0.24), blip * 0.5, 0.01);
  EXPECT_NEAR(window(0.41, 0.44), blip * 0.25, 0.01);
}

TEST(Synthesis, ALoudClipIsRescuedFromClipping) {
  const SoundClip clip = synthesize(
      test::clipDef({{"duration", 0.2},
                     {"layers", {{{"wave", "square"}, {"freq", 200}}, {{"wave", "square"}, {"freq", 200}}}}}),
      kClipRate);
  EXPECT_NEAR(clip.rawPeak, 2.0f, 1e-3f);
  float peak = 0;
  for (float s : clip.samples) peak = std::max(peak, std::abs(s));
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(peak, 0.9f);
}

}  // namespace
}  // namespace tp
