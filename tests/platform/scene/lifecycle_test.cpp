// The lifecycle contract, pinned by a recording probe: which hooks run, in which order, when.
#include <gtest/gtest.h>

#include <functional>

#include "support/probe.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

using Log = std::vector<std::string>;

// Adds a Probe that logs its hooks under label. On an active object create and enable run inside
// addComponent, so the label has to be set before that call, while logTicks can follow it because
// no tick runs until the next step.
Probe* addProbe(SceneObject* o, const std::string& label, bool ticks = true) {
  nextProbeLabel() = label;
  auto* p = o->addComponent<Probe>();
  // Puts the default back, so a probe made later without a label does not log under this one.
  nextProbeLabel() = "p";
  p->logTicks = ticks;
  return p;
}

// A template of a probed root ("t") with a probed child ("k"), neither logging ticks.
void addProbeTemplate(TestWorld& w, const std::string& name, bool active) {
  // The label travels in the JSON here, since the probes are made later, when the template is
  // instantiated, and not through addProbe.
  auto component = [](const char* label) {
    return nlohmann::json{{"type", "Probe"}, {"label", label}, {"logTicks", false}};
  };
  nlohmann::json kid = {{"name", "kid"}, {"components", nlohmann::json::array({component("k")})}};
  // active applies to the root only; the child has no such key and follows its parent.
  nlohmann::json spec = {{"active", active},
                         {"components", nlohmann::json::array({component("t")})},
                         {"children", nlohmann::json::array({kid})}};
  w->assets().addTemplate(name, std::move(spec));
}

// run drives a fresh world and may push markers such as "--" into the log; expected is the whole
// log, so one hook too many fails as surely as a missing one.
struct Case {
  const char* name;
  std::function<void(TestWorld&)> run;
  Log expected;
};

// gtest prints the case by its name (not its bytes) in the test list and in failures
inline void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}
class Lifecycle : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    registerProbes();
    // The log is shared by all tests of the process, so lines of an earlier one would otherwise
    // count here.
    probeLog().clear();
  }
};

// The log is compared while the world still exists, so hooks that run when it is torn down cannot
// get into it. A failed ASSERT inside run only leaves the lambda; the comparison below still
// happens.
TEST_P(Lifecycle, RunsHooksInOrder) {
  TestWorld w;
  GetParam().run(w);
  EXPECT_EQ(probeLog(), GetParam().expected);
}

constexpr float kStep = 0.02f;  // one fixed step per frame

// The markers split what runs inside a call from what runs in a later step. Within a frame the log
// goes hook by hook and not component by component: all starts, then all fixed steps, ticks and
// late ticks.
INSTANTIATE_TEST_SUITE_P(
    Table, Lifecycle,
    ::testing::Values(Case{"LoadCreatesAllBeforeAnyEnableAndStartsNextFrame",
                           [](TestWorld& w) {
                             // Loading alone runs create and enable; everything after the marker
                             // belongs to the first step.
                             ASSERT_TRUE(w->loadSceneFile(TP_FIXTURES_DIR "/scenes/02_probes.json"));
                             probeLog().push_back("--");
                             w.step(1, kStep);
                           },
                           {"a.create", "b.create", "c.create", "a.enable", "b.enable", "c.enable", "--",
                            "a.start", "b.start", "c.start", "a.fixed", "b.fixed", "c.fixed", "a.tick",
                            "b.tick", "c.tick", "a.late", "b.late", "c.late"}},
                      Case{"ExecutionOrderBeatsCreationOrder",
                           [](TestWorld& w) {
                             // one batch: the manager type runs first although it was made last
                             SceneObject* o = w->createDormant("o", nullptr);
                             addProbe(o, "plain", false);
                             SceneObject* m = w->createDormant("m", nullptr);
                             // Set by hand because addProbe only makes a plain Probe and this one
                             // is an EarlyProbe.
                             nextProbeLabel() = "manager";
                             m->addComponent<EarlyProbe>()->logTicks = false;
                             nextProbeLabel() = "p";
                             // Both objects go into one call so that they form one batch. The
                             // plain one is listed first and was made first, yet the manager leads
                             // in create, enable and start.
                             w->wake({o, m});
                             w.step(1, kStep);
                           },
                           {"manager.create", "plain.create", "manager.enable", "plain.enable",
                            "manager.start", "plain.start"}},
                      Case{"InactiveObjectCreatesOnFirstActivation",
                           [](TestWorld& w) {
                             SceneObject* o = w->createDormant("o", nullptr);
                             addProbe(o, "a", false);
                             // Switched off before the wake, so the wake and the step after it log
                             // nothing and the marker comes first.
                             o->setActive(false);
                             w->wake(o);
                             w.step(1, kStep);
                             probeLog().push_back("--");
                             // On, off and on again before one step: create runs only the first
                             // time, enable runs twice, and the single start waits for the step.
                             o->setActive(true);
                             o->setActive(false);
                             o->setActive(true);
                             w.step(1, kStep);
                           },
                           {"--", "a.create", "a.enable", "a.disable", "a.enable", "a.start"}},
                      Case{"DisabledComponentGetsCreateButNoStartOrTick",
                           [](TestWorld& w) {
                             SceneObject* o = w->createDormant("o", nullptr);
                             Probe* p = addProbe(o, "a");
                             // Disabled before the wake: the object is active, so create still
                             // runs, but enable, start and the ticks are held back.
                             p->setEnabled(false);
                             w->wake(o);
                             // Two whole frames leave no line in the log.
                             w.step(2, kStep);
                             probeLog().push_back("--");
                             p->setEnabled(true);
                             w.step(1, kStep);
                           },
                           {"a.create", "--", "a.enable", "a.start", "a.fixed", "a.tick", "a.late"}},
                      Case{"ParentDeactivationDisablesSubtreeInsideTheCall",
                           [](TestWorld& w) {
                             // createObject gives an active object, so each addProbe below runs
                             // create and enable at once. That is why p is enabled before c is
                             // created, unlike in a batch.
                             SceneObject* parent = w->createObject("parent");
                             SceneObject* child = w->createObject("child", parent);
                             SceneObject* off = w->createObject("off", parent);
                             off->setActive(false);
                             addProbe(parent, "p", false);
                             addProbe(child, "c", false);
                             addProbe(off, "x", false);  // stays inactive: never created
                             w.step(1, kStep);
                             probeLog().push_back("--");
                             // The disables land between the two markers, parent before child,
                             // which proves that they run inside this call and not at the next
                             // step.
                             parent->setActive(false);
                             probeLog().push_back("--");
                             // Only enable comes back: create and start have already run. The
                             // object switched off by itself stays off although its parent
                             // returns.
                             parent->setActive(true);
                           },
                           {"p.create", "p.enable", "c.create", "c.enable", "p.start", "c.start", "--",
                            "p.disable", "c.disable", "--", "p.enable", "c.enable"}},
                      Case{"ActivatingAChildUnderAnActiveParentCreatesItThen",
                           [](TestWorld& w) {
                             SceneObject* parent = w->createObject("parent");
                             SceneObject* child = w->createDormant("child", parent);
                             child->setActive(false);
                             // The child is woken while inactive, so the probe added to it below
                             // logs nothing until the activation.
                             w->wake(child);
                             addProbe(parent, "p", false);
                             addProbe(child, "c", false);
                             w.step(1, kStep);
                             probeLog().push_back("--");
                             child->setActive(true);
                             w.step(1, kStep);
                           },
                           {"p.create", "p.enable", "p.start", "--", "c.create", "c.enable", "c.start"}},
                      Case{"ActivatingAChildUnderAnInactiveParentWaitsForTheParent",
                           [](TestWorld& w) {
                             SceneObject* parent = w->createDormant("parent", nullptr);
                             parent->setActive(false);
                             SceneObject* child = w->createDormant("child", parent);
                             child->setActive(false);
                             addProbe(parent, "p", false);
                             addProbe(child, "c", false);
                             w->wake(parent);
                             // Only the child's own flag changes, because the parent is still
                             // inactive; the step after it logs nothing.
                             child->setActive(true);
                             w.step(1, kStep);
                             probeLog().push_back("--");
                             // Parent and child come alive as one batch, so both creates run
                             // before the first enable.
                             parent->setActive(true);
                             w.step(1, kStep);
                           },
                           {"--", "p.create", "c.create", "p.enable", "c.enable", "p.start", "c.start"}},
                      Case{"DisablingAStartedComponentStopsTicksAndReenablingDoesNotStartAgain",
                           [](TestWorld& w) {
                             Probe* p = addProbe(w->createObject("o"), "a");
                             w.step(1, kStep);
                             // Drops the lines of the first frame, start included, so that a
                             // second start would stand out.
                             probeLog().clear();
                             p->setEnabled(false);
                             w.step(1, kStep);
                             probeLog().push_back("--");
                             p->setEnabled(true);
                             w.step(1, kStep);
                           },
                           {"a.disable", "--", "a.enable", "a.fixed", "a.tick", "a.late"}},
                      Case{"InstantiatedTemplateCreatesAndEnablesInTheCallAndStartsNextFrame",
                           [](TestWorld& w) {
                             addProbeTemplate(w, "Box", true);
                             // The template's probes run create and enable before this returns,
                             // root before child, and start only in the step.
                             ASSERT_NE(w->instantiate("Box"), nullptr);
                             probeLog().push_back("--");
                             w.step(1, kStep);
                           },
                           {"t.create", "k.create", "t.enable", "k.enable", "--", "t.start", "k.start"}},
                      Case{"InactiveTemplateInstanceWaitsForItsActivation",
                           [](TestWorld& w) {
                             addProbeTemplate(w, "Box", false);
                             SceneObject* box = w->instantiate("Box");
                             // Leaves the lambda on null, since box is used below.
                             ASSERT_NE(box, nullptr);
                             w.step(1, kStep);
                             probeLog().push_back("--");
                             box->setActive(true);
                             w.step(1, kStep);
                           },
                           {"--", "t.create", "k.create", "t.enable", "k.enable", "t.start", "k.start"}},
                      Case{"DestroyIsDeferredToTheEndOfTheFrame",
                           [](TestWorld& w) {
                             SceneObject* o = w->createObject("o");
                             addProbe(o, "a");
                             w.step(1, kStep);
                             probeLog().clear();
                             // Only a request: the object still gets its fixed step, tick and late
                             // tick in the next frame, and disable and destroy follow at the end
                             // of it.
                             o->destroy();
                             probeLog().push_back("asked");
                             w.step(1, kStep);
                             // A second frame shows that nothing of the object runs any more.
                             w.step(1, kStep);
                           },
                           {"asked", "a.fixed", "a.tick", "a.late", "a.disable", "a.destroy"}},
                      Case{"DestroyingANeverActivatedObjectRunsNoHooks",
                           [](TestWorld& w) {
                             SceneObject* o = w->createDormant("o", nullptr);
                             addProbe(o, "a");
                             o->setActive(false);
                             w->wake(o);
                             // create never ran, so there is nothing to undo: neither disable nor
                             // destroy is logged and the expected log is empty.
                             o->destroy();
                             w.step(1, kStep);
                           },
                           {}},
                      Case{"SceneSwitchKeepsSurvivors",
                           [](TestWorld& w) {
                             SceneObject* keep = w->createObject("keep");
                             // Without this the probe would be disabled and destroyed in the
                             // switch and its lines would show up in the log.
                             keep->setSurvivesSceneLoad(true);
                             addProbe(keep, "keep", false);
                             ASSERT_TRUE(w->loadSceneFile(TP_FIXTURES_DIR "/scenes/02_probes.json"));
                             w.step(1, kStep);
                             // Silences the ticks of the loaded probes, so the log holds only the
                             // hooks of the switch.
                             for (auto* p : w->findComponents<Probe>()) p->logTicks = false;
                             probeLog().clear();
                             // Also a request: the marker comes before any hook. The next step
                             // first disables and destroys the old probes, then creates and
                             // enables the new one, which starts a frame later.
                             w->loadScene(3);
                             probeLog().push_back("asked");
                             w.step(1, kStep);
                             probeLog().push_back("--");
                             w.step(1, kStep);
                           },
                           {"asked", "a.disable", "b.disable", "c.disable", "a.destroy", "b.destroy",
                            "c.destroy", "d.create", "d.enable", "--", "d.start"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LifecycleRules, ComponentAddedToActiveObjectCreatesAtOnceAndStartsBeforeItsFirstTick) {
  registerProbes();
  probeLog().clear();
  TestWorld w;
  SceneObject* o = w->createObject("o");
  addProbe(o, "a");
  // Checked before any step, so both lines come from addComponent itself.
  EXPECT_EQ(probeLog(), (Log{"a.create", "a.enable"}));
  w.step(1, 1.0f / 60);  // no fixed step yet at 60 fps
  EXPECT_EQ(probeLog(), (Log{"a.create", "a.enable", "a.start", "a.tick", "a.late"}));
}

TEST(LifecycleRules, HookThatDestroysAndCreatesDuringTraversalIsSafe) {
  registerProbes();
  probeLog().clear();
  TestWorld w;
  struct Spawner : Component {
    int frames = 0;
    void tick() override {
      // mutate the tree while the loop walks it: new objects, destroy self and a sibling
      SceneObject* n = world().createObject("spawned");
      n->addComponent<Probe>()->logTicks = false;
      // frames belongs to each spawner, and both reach 2 in the same frame. The sibling still
      // ticks in that frame after it was asked to go, and may be asked more than once, by the
      // other spawner and by itself.
      if (++frames == 2) {
        object().destroy();
        if (auto* s = world().findObject("sibling")) s->destroy();
      }
    }
  };
  w->createObject("spawner")->addComponent<Spawner>();
  w->createObject("sibling")->addComponent<Spawner>();
  // Five frames, although both spawners are gone after the second: the last three show that no
  // more ticks reach them.
  w.step(5);
  EXPECT_EQ(w->findObject("spawner"), nullptr);
  EXPECT_EQ(w->findObject("sibling"), nullptr);
  // Two spawners times two frames make 4; a count of 3 would mean that a destroyed spawner lost
  // its tick in the frame of the request.
  EXPECT_EQ(w->findComponents<Probe>().size(), 4u);  // two frames of two spawners
}

TEST(LifecycleRules, QuitAndPauseReachLiveComponentsOnly) {
  registerProbes();
  probeLog().clear();
  TestWorld w;
  addProbe(w->createObject("on"), "on", false);
  SceneObject* off = w->createObject("off");
  addProbe(off, "off", false);
  // This probe was created and enabled before it was switched off, so the test shows that it is
  // the present state that counts, not having once been alive.
  off->setActive(false);
  // Clears the create, enable and disable lines of the setup.
  probeLog().clear();
  w->broadcastPause(true);
  w->broadcastQuit();
  EXPECT_EQ(probeLog(), (Log{"on.pause", "on.quit"}));
}

}  // namespace
}  // namespace tp::test
