// The mixer offline: gains, pitch, loops, the music voice and the effect pool.

#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/mixer.h"

namespace tp {
namespace {

constexpr int kRate = 48000;

/// A clip holding one level throughout, so the output reads as the gain applied to it.
SoundClip constant(const char* name, float level, size_t samples) {
  SoundClip c;
  c.name = name;
  c.sampleRate = kRate;
  c.samples.assign(samples, level);
  return c;
}

std::vector<float> render(Mixer& m, int frames) {
  std::vector<float> out(size_t(2 * frames));
  m.mix(out.data(), frames);
  return out;
}

TEST(Mixer, ChannelGainsApplyLiveToEverythingPlaying) {
  const SoundClip tone = constant("tone", 0.5f, kRate);
  struct Case {
    const char* what;
    float music, effects;
    bool muteMusic, muteEffects;
    float expected;  // music voice at 0.8, two effects at 0.5 and 0.25 of a 0.5 clip
  };
  const Case cases[] = {
      {"as played", 1, 1, false, false, 0.5f * (0.8f + 0.5f + 0.25f)},
      {"effects halved", 1, 0.5f, false, false, 0.5f * (0.8f + 0.5f * (0.5f + 0.25f))},
      {"music off", 0, 1, false, false, 0.5f * (0.5f + 0.25f)},
      {"effects muted", 1, 1, false, true, 0.5f * 0.8f},
      {"all muted", 1, 1, true, true, 0.0f},
  };
  for (const auto& c : cases) {
    Mixer m(kRate);
    m.playMusic(tone, 0.8f);
    m.playEffect(tone, 0.5f);
    m.playEffect(tone, 0.25f);
    render(m, 64);  // changes after the sounds started must still reach them
    m.setChannelVolume(AudioChannel::Music, c.music);
    m.setChannelVolume(AudioChannel::Effects, c.effects);
    m.setMuted(AudioChannel::Music, c.muteMusic);
    m.setMuted(AudioChannel::Effects, c.muteEffects);
    const auto out = render(m, 16);
    EXPECT_NEAR(out[0], c.expected, 1e-5f) << c.what;
    EXPECT_EQ(out[0], out[1]) << c.what;  // mono clips sit in the middle
    EXPECT_EQ(out[30], out[0]) << c.what;
  }
}

TEST(Mixer, SumsAreClampedToFullScale) {
  const SoundClip loud = constant("loud", 0.9f, 100);
  Mixer m(kRate);
  m.playEffect(loud, 1);
  m.playEffect(loud, 1);
  EXPECT_EQ(render(m, 4)[0], 1.0f);
}

TEST(Mixer, OneShotsEndLoopsWrapAndPitchSetsTheSpeed) {
  const SoundClip clip = constant("c", 0.5f, 1000);
  Mixer m(kRate);
  const SoundId normal = m.playEffect(clip, 1);
  const SoundId fast = m.playEffect(clip, 1, 2.0f);
  const SoundId loop = m.playEffect(clip, 1, 1, true);
  m.advance(499);
  EXPECT_TRUE(m.playing(fast));
  m.advance(1);  // 500 frames at double speed is the whole clip
  EXPECT_FALSE(m.playing(fast));
  EXPECT_TRUE(m.playing(normal));
  const auto out = render(m, 600);  // the normal one ends 500 frames in, mid-buffer
  EXPECT_NEAR(out[2 * 499], 1.0f, 1e-6f);
  EXPECT_NEAR(out[2 * 500], 0.5f, 1e-6f);
  EXPECT_FALSE(m.playing(normal));
  EXPECT_TRUE(m.playing(loop));
  const auto voices = m.liveVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_NEAR(voices[0].position, 100.0 / kRate, 1e-9);  // 1100 frames into a 1000-frame loop
}

TEST(Mixer, MusicStartsFromTheTopReplacingWhatPlayedEvenTheSameTune) {
  const SoundClip beach = constant("beach", 0.1f, kRate), town = constant("town", 0.2f, kRate);
  Mixer m(kRate);
  const SoundId first = m.playMusic(beach, 1);
  m.advance(100);
  const SoundId again = m.playMusic(beach, 0.5f);  // asking again restarts the tune
  EXPECT_NE(again, first);
  EXPECT_FALSE(m.playing(first));
  auto voices = m.liveVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].id, again);
  EXPECT_EQ(voices[0].position, 0.0);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);

  m.advance(100);
  const SoundId second = m.playMusic(town, 1);
  EXPECT_FALSE(m.playing(again));
  voices = m.liveVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].id, second);
  EXPECT_EQ(voices[0].clip, "town");
  EXPECT_NEAR(render(m, 1)[0], 0.2f, 1e-6f);
  m.stopMusic();
  EXPECT_TRUE(m.liveVoices().empty());
}

TEST(Mixer, AFullPoolGivesTheOldestEffectsVoiceAway) {
  const SoundClip clip = constant("c", 0.01f, kRate);
  Mixer m(kRate);
  const SoundId music = m.playMusic(clip, 1);
  std::vector<SoundId> ids;
  for (int i = 0; i < Mixer::kEffectVoices + 2; ++i) ids.push_back(m.playEffect(clip, 1));
  EXPECT_FALSE(m.playing(ids[0]));
  EXPECT_FALSE(m.playing(ids[1]));
  EXPECT_TRUE(m.playing(ids[2]));
  EXPECT_TRUE(m.playing(ids.back()));
  EXPECT_TRUE(m.playing(music));  // effects never take the music's voice
  EXPECT_EQ(m.liveVoices().size(), size_t(Mixer::kEffectVoices + 1));
}

}  // namespace
}  // namespace tp
