/*
 * Plays the fixture clips on a probe object and checks sampled values, fired events and the
 * playing flag after frames of chosen length. Starting or rewinding a clip poses the object
 * immediately, but its events wait for a frame. The frame lengths are multiples of 0.125 s, so
 * events and clip ends can be hit exactly. Reading the probe's calls also empties them, so each
 * check sees only what happened since the previous one.
 */
#include "platform/anim/clip_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "anim_test_support.h"

namespace tp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ClipPlayerTest : public AnimWorld {
 protected:
  ClipPlayer* player() {
    ClipPlayer* p = make<ClipPlayer>();
    // Tests start clips themselves, so the first frame must not start one on its own.
    p->playOnStart = false;
    return p;
  }
  float bodyY() { return probe->object().find("Body")->localPosition().y; }
};

// Ramp: value 0 -> 10 linear and child Body y 0 -> 2 smooth over 1 s; "Mark" events at 0, 0.5 and 1.
TEST_F(ClipPlayerTest, SamplesAndFiresEventsAtExactTimes) {
  ClipPlayer* p = player();
  struct Step {
    const char* what;
    std::function<void(ClipPlayer&)> act;  // before the frame, if any
    float dt;                              // 0: no frame
    float value, bodyY;
    std::vector<std::string> events;
    bool playing;
  };
  // Smooth easing is 3t² - 2t³: at t = 0.25 it gives 0.15625, so Body stands at 2 * 0.15625 =
  // 0.3125, while the linear value is simply 2.5. At t = 0.75 the results are 1.6875 and 7.5.
  const Step steps[] = {
      {"play shows the first frame at once", [](ClipPlayer& c) { c.play("Ramp"); }, 0, 0, 0, {}, true},
      {"first frame fires the event at 0", nullptr, 0.25f, 2.5f, 0.3125f, {"start"}, true},
      {"middle event on its exact time", nullptr, 0.25f, 5, 1, {"mid"}, true},
      {"no event between keys", nullptr, 0.25f, 7.5f, 1.6875f, {}, true},
      {"the end event fires on the frame the clip ends", nullptr, 0.25f, 10, 2, {"end"}, false},
      {"and only once", nullptr, 0.25f, 10, 2, {}, false},
      {"rewind of a stopped clip shows the start pose",
       [](ClipPlayer& c) { c.rewind(); },
       0,
       0,
       0,
       {},
       false},
      {"without playing it", nullptr, 0.25f, 0, 0, {}, false},
      {"replay fires everything again",
       [](ClipPlayer& c) { c.play("Ramp"); },
       0.5f,
       5,
       1,
       {"start", "mid"},
       true},
      {"rewind while playing restarts the events at 0",
       [](ClipPlayer& c) { c.rewind(); },
       0.25f,
       2.5f,
       0.3125f,
       {"start"},
       true},
      {"stop holds the pose", [](ClipPlayer& c) { c.stop(); }, 0.25f, 2.5f, 0.3125f, {}, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.act) s.act(*p);
    // Steps with dt 0 skip the frame and so check the pose that the call itself leaves behind.
    if (s.dt > 0) w.frame(s.dt);
    EXPECT_FLOAT_EQ(probe->value, s.value);
    EXPECT_FLOAT_EQ(bodyY(), s.bodyY);
    EXPECT_EQ(probe->take(), s.events);
    EXPECT_EQ(p->isPlaying(), s.playing);
    EXPECT_EQ(p->isPlaying("Ramp"), s.playing);
  }
}

// Pulse loops every 0.5 s with "cycle" at 0 and "hit 1" at 0.25; frames of any size see each once.
TEST_F(ClipPlayerTest, LoopingClipFiresItsEventsOncePerCycle) {
  struct Case {
    float dt;
    int frames;
    int cycles, hits;
  };
  // The first three cases cover 2 s: "cycle" at 0, 0.5, 1, 1.5 and 2 makes 5, and "hit 1" at 0.25,
  // 0.75, 1.25 and 1.75 makes 4. Four frames of 0.375 cover 1.5 s and give 4 and 3. A frame that
  // ends on a loop point already fires the next cycle's opening event.
  for (const Case& c :
       {Case{0.125f, 16, 5, 4}, Case{0.5f, 4, 5, 4}, Case{1.0f, 2, 5, 4}, Case{0.375f, 4, 4, 3}}) {
    SCOPED_TRACE(testing::Message() << "dt " << c.dt);
    ClipPlayer* p = player();
    p->play("Pulse");
    for (int i = 0; i < c.frames; ++i) w.frame(c.dt);
    const auto calls = probe->take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "cycle"), c.cycles);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "hit 1"), c.hits);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FLOAT_EQ(p->time(), std::fmod(c.dt * c.frames, 0.5f));
    // This player would go on looping during the frames of the next case, so its object is
    // switched off.
    p->object().setActive(false);
  }
}

TEST_F(ClipPlayerTest, LongFramePassingSeveralEventsFiresEachOnceInOrder) {
  ClipPlayer* p = player();
  p->play("Three");  // events authored out of order: c at 0.7, a at 0.1, b at 0.4; length 0.8
  // One frame runs past the whole 0.8 s clip, so the three events are due together and must come
  // in time order, not in authored order.
  w.frame(1.0f);
  EXPECT_THAT(probe->take(), ElementsAre("a", "b", "c"));
  EXPECT_FALSE(p->isPlaying());
  w.frame(1.0f);
  EXPECT_THAT(probe->take(), IsEmpty());
}

TEST_F(ClipPlayerTest, EventHandlerThatPlaysAnotherClipKeepsItPlaying) {
  ClipPlayer* p = player();
  p->play("Chain");  // its end event plays Ramp
  // Ramp starts inside Chain's end event, so ending Chain must not stop it. Its pose is already at
  // 0, but its own "start" event waits for the next frame.
  w.frame(0.25f);
  EXPECT_THAT(probe->take(), ElementsAre("chain"));
  EXPECT_TRUE(p->isPlaying("Ramp"));
  EXPECT_FLOAT_EQ(probe->value, 0);
  w.frame(0.25f);
  EXPECT_THAT(probe->take(), ElementsAre("start"));
  EXPECT_FLOAT_EQ(probe->value, 2.5f);
}

TEST_F(ClipPlayerTest, TrackOnAMissingChildIsSkippedAndTheRestPlays) {
  // The object is built by hand because make always adds a Body child, and here Ramp's Body track
  // must find none.
  SceneObject* o = w.createObject("NoBody");
  probe = o->addComponent<AnimProbe>();
  auto* p = o->addComponent<ClipPlayer>();
  p->playOnStart = false;
  p->play("Ramp");
  w.frame(0.5f);
  EXPECT_FLOAT_EQ(probe->value, 5);
}

TEST_F(ClipPlayerTest, AuthoredFieldsPlayTheDefaultClipOnStartAtItsSpeed) {
  std::string error;
  ASSERT_TRUE(w.loadSceneFile(TP_FIXTURES_DIR "/anim/scenes/01_anim.json", &error)) << error;
  // This probe comes from the scene file, so the fixture's own probe pointer stays null in this
  // test.
  auto* popup = w.findObject("Popup")->getComponent<AnimProbe>();
  w.frame(0.125f);  // "Half" at speed 2: 0.25 s in, value 0 -> 4 over 0.5 s
  EXPECT_FLOAT_EQ(popup->value, 2);
  // At double speed the 0.5 s clip lasts 0.25 s, so it ends on this second frame and fires its end
  // event there.
  w.frame(0.125f);
  EXPECT_FLOAT_EQ(popup->value, 4);
  EXPECT_THAT(popup->take(), ElementsAre("half done"));
  EXPECT_FALSE(w.findObject("Popup")->getComponent<ClipPlayer>()->isPlaying());
}

}  // namespace
}  // namespace tp::test
