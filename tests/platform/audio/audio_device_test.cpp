// Opening the output: a machine without sound falls back to the null device; with an output the
// callback thread mixes while the game thread plays and changes volumes under the device lock.

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/audio_module.h"
#include "platform/scene/world.h"

namespace tp {
namespace {

TEST(AudioOutput, OpensWhenThereIsOneAndFallsBackQuietlyWhenNot) {
  struct Case {
    const char* driver;  // SDL's choice of output; "dummy" is a real device that discards samples
    bool output;
  };
  for (const Case c : {Case{"no-such-driver", false}, Case{"dummy", true}}) {
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    {
      World w(WorldConfig{.assetsDir = TP_ASSETS_DIR});
      installAudio(w, true);
      EXPECT_EQ(Audio::hasOutput(), c.output) << c.driver;
      // Either way the game carries on the same.
      const SoundId coin = Audio::playEffect("coin");
      Audio::playMusic("music_beach");
      EXPECT_NE(coin, 0u) << c.driver;
      for (int i = 0; i < 5; ++i) {
        Audio::setEffectsVolume(0.1f * float(i));
        Audio::playEffect("pop");
        w.frame(1.0f / 60);
      }
      EXPECT_EQ(Audio::recorded().size(), 7u) << c.driver;
    }
    EXPECT_FALSE(Audio::started());
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace tp
