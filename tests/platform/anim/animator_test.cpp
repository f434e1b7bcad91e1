/*
 * Drives animators from the fixture controllers frame by frame and checks their states, blended
 * values and state hooks. A test sets parameters or triggers, runs a world frame in which the
 * transitions are evaluated, and then reads the result from the animator, the probe component or
 * the hook log. Parameters and the current state carry over from step to step, so the order of the
 * steps within a test matters.
 */
#include "platform/anim/animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "anim_test_support.h"
#include "platform/anim/state_behaviour.h"

namespace tp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Recorders are created from controller data and the tests hold no pointer to them, so they write
// to this shared log. It outlives a test, which is why the fixture empties it.
std::vector<std::string> hookLog;

// Writes each hook it gets, with the state's name, to hookLog.
struct Recorder : StateBehaviour {
  std::string Name;
  static void describe(Fields<Recorder>& f) { f.field("Name", &Recorder::Name); }
  void onStateEnter(Animator&) override { hookLog.push_back("enter " + Name); }
  void onStateUpdate(Animator&) override { hookLog.push_back("update " + Name); }
  void onStateExit(Animator&) override { hookLog.push_back("exit " + Name); }
};

class AnimatorTest : public AnimWorld {
 protected:
  AnimatorTest() {
    // The type is registered before any test assigns a controller, so that "Recorder" is known
    // when one that names it is used.
    StateBehaviours::add<Recorder>("Recorder");
    hookLog.clear();
  }
  Animator* animator(const char* controller) {
    Animator* a = make<Animator>();
    a->controller = controller;
    return a;
  }
  // An eighth of a second is exact in binary, so four frames add up to exactly 0.5 s and a limit
  // is reached on a predictable frame.
  static constexpr float kFrame = 0.125f;
};

// The tour: parameters pick transitions out of state A and back.
TEST_F(AnimatorTest, ConditionsOnBoolIntAndFloatChooseTheTransition) {
  Animator* a = animator("Machine");
  struct Step {
    const char* what;
    std::function<void(Animator&)> set;
    const char* state;
  };
  // Level has two limits: 0.75 enters E, 0.3 is too high to leave it and 0.1 leaves. Values in
  // between keep the current state, so E does not flicker. Count moves on equality: 3 enters D,
  // and any other value, here 4, leaves it.
  const Step steps[] = {
      {"enters the default state", nullptr, "A"},
      {"int equals: not yet", [](Animator& x) { x.setInt("Count", 2); }, "A"},
      {"int equals", [](Animator& x) { x.setInt("Count", 3); }, "D"},
      {"int notEqual", [](Animator& x) { x.setInt("Count", 4); }, "A"},
      {"float greater is strict", [](Animator& x) { x.setFloat("Level", 0.5f); }, "A"},
      {"float greater", [](Animator& x) { x.setFloat("Level", 0.75f); }, "E"},
      {"float less: not yet", [](Animator& x) { x.setFloat("Level", 0.3f); }, "E"},
      {"float less", [](Animator& x) { x.setFloat("Level", 0.1f); }, "A"},
      {"bool if", [](Animator& x) { x.setBool("Flag", true); }, "C"},
      {"stays while it holds", nullptr, "C"},
      {"bool ifNot", [](Animator& x) { x.setBool("Flag", false); }, "A"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.set) s.set(*a);
    w.frame(kFrame);
    EXPECT_EQ(a->currentState(), s.state);
    EXPECT_TRUE(a->isInState(s.state));
  }
}

TEST_F(AnimatorTest, TriggerIsConsumedOnlyByTheTransitionItFires) {
  Animator* a = animator("Machine");
  a->setTrigger("Go");
  // Set and reset before a frame runs, the trigger is gone by the time transitions are tested.
  a->resetTrigger("Go");
  w.frame(kFrame);
  EXPECT_EQ(a->currentState(), "A");

  a->setBool("Flag", true);
  w.frame(kFrame);
  ASSERT_EQ(a->currentState(), "C");
  a->setTrigger("Go");  // nothing out of C tests it: it waits
  w.frame(kFrame);
  EXPECT_EQ(a->currentState(), "C");
  // getBool also reads a trigger, and shows that it is still pending.
  EXPECT_TRUE(a->getBool("Go"));

  // Two frames are needed because an animator takes one transition per frame here: C to A first,
  // then A to B on the waiting trigger.
  a->setBool("Flag", false);
  w.frame(kFrame);
  EXPECT_EQ(a->currentState(), "A");
  w.frame(kFrame);
  EXPECT_EQ(a->currentState(), "B");
  EXPECT_FALSE(a->getBool("Go"));
  // B ends on the fourth of these frames. Were the trigger still set, the fifth would enter B
  // again and the eighth would still find it there.
  for (int i = 0; i < 8; ++i) w.frame(kFrame);
  EXPECT_EQ(a->currentState(), "A") << "a consumed trigger does not fire again";
}

// B lasts 0.5 s and leaves at exit time 1; Hurt plays the 0.5 s clip "Half" and leaves the same way.
TEST_F(AnimatorTest, ExitTimeAndAnyStateTransitions) {
  Animator* a = animator("Machine");
  a->setTrigger("Go");
  w.frame(kFrame);
  ASSERT_EQ(a->currentState(), "B");
  w.frame(kFrame);
  w.frame(kFrame);
  // Two frames are 0.25 s of the 0.5 s state, hence 0.5. The frame that entered B added no time of
  // its own.
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
  w.frame(kFrame);
  EXPECT_EQ(a->currentState(), "B");
  w.frame(kFrame);
  EXPECT_EQ(a->currentState(), "A") << "leaves on the frame its normalised time reaches 1";

  // Hurt must be reachable from both states. Flag selects the start: false stays in A, true moves
  // to C.
  for (const char* from : {"A", "C"}) {
    SCOPED_TRACE(from);
    a->setBool("Flag", std::string(from) == "C");
    w.frame(kFrame);
    ASSERT_EQ(a->currentState(), from);
    a->setTrigger("Hit");
    w.frame(kFrame);
    EXPECT_EQ(a->currentState(), "Hurt");
    // Flag is cleared while Hurt plays, so the move from A to C no longer applies once A is back.
    a->setBool("Flag", false);
    for (int i = 0; i < 4; ++i) w.frame(kFrame);
    EXPECT_EQ(a->currentState(), "A");
    EXPECT_THAT(probe->take(), ElementsAre("half done")) << "the state's clip events fire on the object";
  }
}

// Layered: base "Low" holds 0, the top layer (weight 0.5) holds 10; Up cross-fades the base to 10 in 0.5 s.
TEST_F(AnimatorTest, LayerWeightsAndCrossFadesBlendClipValues) {
  Animator* a = animator("Layered");
  struct Step {
    const char* what;
    std::function<void(Animator&)> set;
    float dt, value;
  };
  // The top layer mixes over the base by its weight: 0 * 0.5 + 10 * 0.5 = 5, then 2.5 at weight
  // 0.25. Its weight stays 0 afterwards, so the later steps show the base fade alone: 0.25 s of
  // 0.5 s gives 5.
  const Step steps[] = {
      {"the top layer counts by its weight", nullptr, kFrame, 5},
      {"a lighter top layer", [](Animator& x) { x.setLayerWeight(1, 0.25f); }, kFrame, 2.5f},
      {"a silent top layer", [](Animator& x) { x.setLayerWeight(1, 0); }, kFrame, 0},
      {"the fade starts from the old state", [](Animator& x) { x.setTrigger("Up"); }, kFrame, 0},
      {"half way through the fade", nullptr, 0.25f, 5},
      {"the fade ends on the new state", nullptr, 0.25f, 10},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.set) s.set(*a);
    w.frame(s.dt);
    EXPECT_FLOAT_EQ(probe->value, s.value);
  }
  EXPECT_EQ(a->currentState(), "High");
  EXPECT_FALSE(a->inTransition());
}

TEST_F(AnimatorTest, StateBehaviourHooksRunEnterUpdateExitInOrder) {
  Animator* a = animator("Hooks");
  w.frame(kFrame);
  // The first state gets its enter and its update on the same frame. A frame that takes a
  // transition, further down, gives exit and enter but no update.
  EXPECT_THAT(hookLog, ElementsAre("enter S1", "update S1"));
  hookLog.clear();
  w.frame(kFrame);
  EXPECT_THAT(hookLog, ElementsAre("update S1"));
  hookLog.clear();
  a->setTrigger("Next");
  w.frame(kFrame);
  EXPECT_THAT(hookLog, ElementsAre("exit S1", "enter S2"));
  hookLog.clear();
  w.frame(kFrame);
  EXPECT_THAT(probe->take(), IsEmpty());
  w.frame(kFrame);  // 0.25 s in S2: its EventCall calls Ping once
  EXPECT_THAT(probe->take(), ElementsAre("ping"));
  // The call is made once per stay in the state, not again after each further stretch of time.
  w.frame(kFrame);
  EXPECT_THAT(probe->take(), IsEmpty());
  EXPECT_THAT(hookLog, ElementsAre("update S2", "update S2", "update S2"));
  hookLog.clear();
  // play switches at once: both hooks have run before any further frame.
  a->play("S1");
  EXPECT_THAT(hookLog, ElementsAre("exit S2", "enter S1"));
}

}  // namespace
}  // namespace tp::test
