// Sound and settings: effects overlap and share one live channel volume, music is replaced, sound
// events come from the shared table, and the vibration and shared settings keep their choices.

#include <algorithm>

#include "game_ui_fixture.h"
#include "platform/anim/clip_player.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/hyper_audio_event.h"
#include "ui/hyper_audio_manager.h"
#include "ui/setting.h"
#include "ui/shared_ui_settings.h"

namespace tp {
namespace {

// Builds audio and settings components in a test world, or loads scene 1, acts on them directly,
// and reads the outcome back from Audio, Device, the preference store and the icons. A sound goes
// from an event or a direct PlayClip call through the single manager to Audio, so the manager is
// created and stepped before a sound is expected. Setting::IsVibrating is static and outlives any
// one menu, which is why a restart is played by resetting it by hand and building a second menu.
class AudioSettingsTest : public test::GameUiTest {
 protected:
  HyperAudioManager* makeManager() {
    return tw->createObject("AudioManager")->addComponent<HyperAudioManager>();
  }
  // Counts the live voices playing `clip`: 0 means it is silent, and two overlapping plays of one
  // clip would count as 2.
  static int voicesOf(std::string_view clip) {
    // Held in a local so that begin() and end() below belong to the same container.
    const auto v = Audio::liveVoices();
    return static_cast<int>(
        std::count_if(v.begin(), v.end(), [&](const LiveVoice& l) { return l.clip == clip; }));
  }
};

TEST_F(AudioSettingsTest, EffectsOverlapAndTheLastSetsTheChannelVolume) {
  HyperAudioManager* m = makeManager();
  tw.step();
  HyperAudioEvent::Named("coin").PlayClip();  // volume 0.8
  HyperAudioEvent::Named("pop").PlayClip();   // volume 0.7, same frame
  EXPECT_EQ(voicesOf("coin"), 1);
  EXPECT_EQ(voicesOf("pop"), 1);
  // The coin set 0.8 first and the pop then set 0.7, so the channel ends at 0.7 rather than at the
  // louder value or a mix.
  EXPECT_FLOAT_EQ(Audio::channelVolume(AudioChannel::Effects), 0.7f);
  for (const LiveVoice& v : Audio::liveVoices()) {
    if (v.channel == AudioChannel::Effects) {
      EXPECT_FLOAT_EQ(v.gain, 0.7f) << v.clip << ": the channel volume is live";
    }
  }

  // No frame is stepped between the two tunes, so the replacement has to happen inside the second
  // PlayClip call.
  m->PlayClip("music_beach", ClipType::music, 0.45f);
  m->PlayClip("music_overworld", ClipType::music, 0.3f);
  EXPECT_EQ(voicesOf("music_beach"), 0) << "the new tune replaces the old one";
  EXPECT_EQ(voicesOf("music_overworld"), 1);
  EXPECT_FLOAT_EQ(Audio::channelVolume(AudioChannel::Music), 0.3f);
  EXPECT_FLOAT_EQ(Audio::channelVolume(AudioChannel::Effects), 0.7f) << "music leaves the effects alone";
}

TEST_F(AudioSettingsTest, OneManagerForTheWholeRun) {
  HyperAudioManager* first = makeManager();
  tw.step();
  EXPECT_TRUE(first->object().survivesSceneLoad());
  // The returned pointer is dropped on purpose: after the next step the first manager is the one
  // component left, so a kept pointer would dangle.
  makeManager();  // a world scene that brings its own
  tw.step();
  EXPECT_EQ(HyperAudioManager::Instance(), first);
  EXPECT_EQ(tw->findComponents<HyperAudioManager>().size(), 1u);

  tw->destroy(&first->object());
  tw.step();
  // Emptied here so that the check below sees just what the next call plays.
  Audio::clearRecorded();
  HyperAudioEvent::Named("coin").PlayClip();  // no manager: nothing plays, nothing breaks
  EXPECT_TRUE(Audio::recorded().empty());
}

TEST_F(AudioSettingsTest, SoundEventsReadFromTheTableOrInline) {
  struct Case {
    const char* json;
    bool ok;
    // The clip, type and volume are compared for accepted rows; in rejected rows they are fillers.
    const char* clip;
    ClipType type;
    float volume;
  };
  // A string needs the "sound:" prefix and a name in the table, so a bare "coin" fails. An inline
  // object that leaves out clipType or volume gets sfx and 1.0, null gives an empty clip, and a
  // volume of 2, an unknown type or an unknown key is refused.
  const Case cases[] = {
      {R"("sound:coin")", true, "coin", ClipType::sfx, 0.8f},
      {R"("sound:music_beach")", true, "music_beach", ClipType::music, 0.45f},
      {R"({"clip": "splash", "volume": 0.5})", true, "splash", ClipType::sfx, 0.5f},
      {R"({"clip": "splash", "clipType": "music"})", true, "splash", ClipType::music, 1.0f},
      {R"(null)", true, "", ClipType::sfx, 1.0f},
      {R"("sound:no_such_sound")", false, "", ClipType::sfx, 1},
      {R"("coin")", false, "", ClipType::sfx, 1},
      {R"({"clip": "coin", "volume": 2})", false, "", ClipType::sfx, 1},
      {R"({"clip": "coin", "clipType": "loud"})", false, "", ClipType::sfx, 1},
      {R"({"clip": "coin", "pitch": 2})", false, "", ClipType::sfx, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LoadContext ctx(&tw.world(), "test.json");
    // A fresh event for each row, so a value left out of the JSON shows the class default and not
    // the previous row's.
    HyperAudioEvent e;
    bool ok = true;
    try {
      readJson(Json::parse(c.json), e, ctx);
    } catch (const LoadError&) {
      ok = false;
    }
    EXPECT_EQ(ok, c.ok);
    // A row that threw, or that was wrongly accepted, has no expected values to compare.
    if (!ok || !c.ok) continue;
    EXPECT_EQ(e.clip, c.clip);
    EXPECT_EQ(e.clipType, c.type);
    EXPECT_FLOAT_EQ(e.volume, c.volume);
  }
  // checkTable returns its complaint as text, so an empty string means the shipped table passes.
  EXPECT_EQ(
      HyperAudioEvent::checkTable(*Assets::readJsonFile(TP_ASSETS_DIR "/data/sound_events.json", nullptr)),
      "");
  EXPECT_NE(HyperAudioEvent::checkTable(Json::parse(R"({"events": {"x": {"volume": 1}}})")), "") << "no clip";
  EXPECT_NE(HyperAudioEvent::checkTable(Json::parse(R"({"sounds": {}})")), "");
}

TEST_F(AudioSettingsTest, VibrationFollowsTheSwitchAndSurvivesARestart) {
  auto makeMenu = [&] {
    SceneObject* o = tw->createObject("Settings");
    // Inactive until the icon and the version text are assigned, so that Setting's activation code
    // finds both in place.
    o->setActive(false);
    Setting* s = o->addComponent<Setting>();
    s->VibrationIcon = tw->createObject("Icon", o)->addComponent<Image>();
    s->versionText = tw->createObject("Version", o)->addComponent<Text>();
    o->setActive(true);
    return s;
  };
  Setting* s = makeMenu();
  EXPECT_TRUE(Setting::IsVibrating) << "on by default";
  EXPECT_EQ(s->VibrationIcon->icon, s->VibrateOn);
  EXPECT_EQ(s->versionText->text, "v" + std::string(Device::version()));
  Setting::Vibrate(30);
  EXPECT_EQ(Device::vibrations().size(), 1u);

  s->OnVibrateClick();
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(tw.prefs().getInt(Setting::VibrationKey, -1), 0);
  EXPECT_EQ(s->VibrationIcon->icon, s->VibrateOff);
  Setting::Vibrate(30);
  EXPECT_EQ(Device::vibrations().size(), 1u) << "off: the request is dropped";

  Setting::IsVibrating = true;  // a new run starts with the class default...
  s = makeMenu();
  EXPECT_FALSE(Setting::IsVibrating) << "...and reads the stored choice";
  s->OnVibrateClick();
  Setting::Vibrate(30);
  // The recorded list keeps growing through the test: one request before the switch went off, none
  // while off, one after it came back on.
  EXPECT_EQ(Device::vibrations().size(), 2u);
  EXPECT_EQ(Device::vibrations().back().milliseconds, 30);

  tw.prefs().setString(Setting::VibrationKey, "off");  // not an int: the default holds
  makeMenu();
  EXPECT_TRUE(Setting::IsVibrating);
}

TEST_F(AudioSettingsTest, TheGearOpensAndClosesTheScreenThroughItsClips) {
  ASSERT_TRUE(tw->loadSceneNow(1));
  tw.step(2);
  Setting* s = tw->findComponent<Setting>(true);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->settingScreenObject);
  EXPECT_FALSE(s->settingScreenObject->activeSelf());
  s->OnGearClick();
  tw.step();
  EXPECT_TRUE(s->IsOpen);
  EXPECT_TRUE(s->settingScreenObject->activeSelf());
  // Half a second of play at 1/60 s a frame. The same wait after the closing click has to outlast
  // the close clip, because the screen stays active until that clip ends.
  tw.step(30);
  s->OnGearClick();
  tw.step(30);
  EXPECT_FALSE(s->IsOpen);
  EXPECT_FALSE(s->settingScreenObject->activeSelf()) << "the close clip hides the screen at its end";
}

TEST_F(AudioSettingsTest, SharedButtonsStoreTheirOwnChoices) {
  struct Case {
    const char* key;
    // A pointer to the static getter, so both settings run through the same checks.
    bool (*read)();
  };
  const Case cases[] = {{"sfx", &SharedUI::Settings::IsSFXOn},
                        {"vibration", &SharedUI::Settings::IsVibrationOn}};
  SceneObject* o = tw->createObject("Shared");
  Image* sfxIcon = tw->createObject("SfxIcon", o)->addComponent<Image>();
  Image* vibIcon = tw->createObject("VibIcon", o)->addComponent<Image>();
  auto* sfx = o->addComponent<SharedUI::SFXSettingBtn>();
  auto* vib = o->addComponent<SharedUI::VibrationSettingBtn>();
  // The images are assigned before the first step, as the "on" sprites are expected right after
  // it.
  sfx->image = sfxIcon;
  vib->image = vibIcon;
  tw.step();
  EXPECT_EQ(sfxIcon->icon, sfx->sfxOnSprite);
  EXPECT_EQ(vibIcon->icon, vib->vibrateOnSprite);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(c.read()) << "true by default";
    // Reading the default must not write it: the key stays absent until the first click.
    EXPECT_FALSE(tw.prefs().hasKey(c.key));
  }
  sfx->OnClick();
  vib->OnClick();
  for (const Case& c : cases) {
    EXPECT_FALSE(c.read());
    EXPECT_EQ(tw.prefs().getInt(c.key, -1), 0) << c.key << ": stored as int 0";
  }
  EXPECT_EQ(sfxIcon->icon, sfx->sfxOffSprite);
  EXPECT_EQ(vibIcon->icon, vib->vibrateOffSprite);
  sfx->OnClick();
  // The second click writes 1 over the 0; it does not remove the key to fall back on the default.
  EXPECT_EQ(tw.prefs().getInt("sfx", -1), 1);
  EXPECT_EQ(sfxIcon->icon, sfx->sfxOnSprite);
  // The shared vibration button was clicked once and is still off here, so a true value shows that
  // the two switches are separate.
  EXPECT_TRUE(Setting::IsVibrating) << "the shared vibration choice is only shown and stored";
}

}  // namespace
}  // namespace tp
