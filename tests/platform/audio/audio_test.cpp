// The Audio facade in a headless world: plays are recorded with their game time, channel volumes
// act on what is still playing, music replaces music, and sources play and stop with their object.

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace tp {
namespace {

// Builds a world with audio installed but no output opened. Tests count recorded plays from zero,
// so they rely on the record being empty once this constructor is done.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : world(WorldConfig{.assetsDir = TP_ASSETS_DIR}) {
    registerAudioTypes(TypeRegistry::global());
    installAudio(world, false);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60);
  }
  World world;
};

TEST_F(AudioTest, HeadlessRecordsEveryPlayAndEffectsVolumeActsOnThoseStillPlaying) {
  EXPECT_FALSE(Audio::hasOutput());
  // Moves game time on before the first play, so a record stamped with zero would not pass the
  // time check below.
  frames(3);
  const SoundId coin = Audio::playEffect("coin", 0.8f);
  const SoundId pop = Audio::playEffect("pop", 0.5f, 1.5f);
  ASSERT_EQ(Audio::recorded().size(), 2u);
  const PlayRecord& first = Audio::recorded()[0];
  EXPECT_EQ(first.clip, "coin");
  EXPECT_EQ(first.channel, AudioChannel::Effects);
  EXPECT_FLOAT_EQ(first.volume, 0.8f);
  EXPECT_DOUBLE_EQ(first.time, Time::time);
  EXPECT_EQ(first.id, coin);
  EXPECT_EQ(Audio::recorded()[1].clip, "pop");
  EXPECT_FLOAT_EQ(Audio::recorded()[1].pitch, 1.5f);

  Audio::setEffectsVolume(0.3f);
  Audio::setEffectsVolume(0.6f);  // the later value is the one that holds
  // A voice's gain is its own volume times the channel's: 0.8 * 0.6 = 0.48 for the coin and 0.5 *
  // 0.6 = 0.3 for the pop. Had the two settings multiplied together, the coin would be at 0.144.
  auto live = Audio::liveVoices();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].id, coin);
  EXPECT_FLOAT_EQ(live[0].gain, 0.8f * 0.6f);
  EXPECT_EQ(live[1].id, pop);
  EXPECT_FLOAT_EQ(live[1].gain, 0.5f * 0.6f);
  EXPECT_FLOAT_EQ(Audio::recorded()[0].volume, 0.8f);  // the record keeps what the game asked

  // Muting brings the gain to 0 but keeps the voice in the live list, which is why it can still be
  // read by index.
  Audio::setMuted(AudioChannel::Effects, true);
  EXPECT_FLOAT_EQ(Audio::liveVoices()[0].gain, 0.0f);
}

TEST_F(AudioTest, HeadlessVoicesEndWithTheirClipInRealTime) {
  const SoundClip* pop = Audio::clip("pop");
  ASSERT_NE(pop, nullptr);
  const SoundId slow = Audio::playEffect("pop", 1, 0.5f);
  const SoundId id = Audio::playEffect("pop");
  Time::timeScale = 0;  // a paused game still lets a sound finish
  // Rounding up finds the first frame at which the clip is over. A clip of 0.11 s spans 6.6
  // frames, so it still plays after 6 and has ended after 7.
  const int clipFrames = int(std::ceil(pop->seconds() * 60));
  frames(clipFrames - 1);
  EXPECT_TRUE(Audio::isPlaying(id));
  frames(1);
  EXPECT_FALSE(Audio::isPlaying(id));
  EXPECT_TRUE(Audio::isPlaying(slow));  // half speed, twice as long
  // Together with the frames above this makes 2 * clipFrames + 1, just past the end of a clip
  // played at half speed.
  frames(clipFrames + 1);
  EXPECT_FALSE(Audio::isPlaying(slow));
}

TEST_F(AudioTest, NewMusicReplacesTheOld) {
  const SoundId beach = Audio::playMusic("music_beach", 0.7f);
  frames(2);
  const SoundId overworld = Audio::playMusic("music_overworld");
  // Set after both plays, so it must reach the new tune: 1 * 0.5 = 0.5. The old tune's 0.7 would
  // have given 0.35.
  Audio::setMusicVolume(0.5f);
  EXPECT_FALSE(Audio::isPlaying(beach));
  const auto live = Audio::liveVoices();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0].id, overworld);
  EXPECT_EQ(live[0].clip, "music_overworld");
  EXPECT_FLOAT_EQ(live[0].gain, 0.5f);
  // The replaced tune has left the live voices but stays in the record.
  ASSERT_EQ(Audio::recorded().size(), 2u);
  EXPECT_EQ(Audio::recorded()[0].channel, AudioChannel::Music);
  Audio::stopMusic();
  EXPECT_TRUE(Audio::liveVoices().empty());
}

TEST_F(AudioTest, AnUnknownClipIsRecordedButPlaysNothing) {
  // Id 0 means that no voice was started.
  EXPECT_EQ(Audio::playEffect("kazoo"), 0u);
  ASSERT_EQ(Audio::recorded().size(), 1u);
  EXPECT_EQ(Audio::recorded()[0].clip, "kazoo");
  EXPECT_EQ(Audio::recorded()[0].id, 0u);
  EXPECT_TRUE(Audio::liveVoices().empty());
}

TEST_F(AudioTest, SourceFromAFilePlaysOnStartAndItsLoopStopsWithTheObject) {
  Assets& assets = world.assets();
  assets.addTemplate("Waves", {{"name", "Waves"},
                               {"components",
                                {{{"type", "AudioSource"},
                                  {"Clip", "swim"},
                                  {"Volume", 0.4},
                                  {"Loop", true},
                                  {"PlayOnStart", true}}}}});
  SceneObject* waves = world.instantiate("Waves");
  ASSERT_NE(waves, nullptr);
  // PlayOnStart is given a frame to act before the source is looked at.
  frames(1);
  auto* source = waves->getComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  frames(60);  // longer than the clip: the loop goes round
  EXPECT_TRUE(source->isPlaying());
  // A loop going round starts no new play, so the record still holds the one from the start.
  ASSERT_EQ(Audio::recorded().size(), 1u);
  EXPECT_FLOAT_EQ(Audio::recorded()[0].volume, 0.4f);
  source->Play();  // from a button, say: still one loop
  EXPECT_EQ(Audio::liveVoices().size(), 1u);
  // The voice must stop within this call, as no frame runs before the checks.
  waves->setActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(Audio::liveVoices().empty());
}

// Without the fixture, audio may still be running or hold records from an earlier test, so both
// are cleared first. Even a known clip then returns 0, yet the request is recorded.
TEST(AudioFacade, WithoutAudioStartedPlaysAreStillRecorded) {
  Audio::shutdown();
  Audio::clearRecorded();
  EXPECT_EQ(Audio::playEffect("coin"), 0u);
  ASSERT_EQ(Audio::recorded().size(), 1u);
  EXPECT_EQ(Audio::recorded()[0].clip, "coin");
}

}  // namespace
}  // namespace tp
