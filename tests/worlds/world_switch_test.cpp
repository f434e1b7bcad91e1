// World gates: the level rule, payment, who may use a gate, a target that does not exist, and the
// door beside a gate.

#include <string>

#include "core/level_load.h"
#include "platform/anim/animator.h"
#include "support/log_capture.h"
#include "worlds/door_manager.h"
#include "worlds/world_switch.h"
#include "worlds_scene.h"

namespace tp::test {
namespace {

class WorldSwitchTest : public WorldsScene {
 protected:
  WorldSwitch* gate() { return named<WorldSwitch>("Gate"); }
};

TEST_F(WorldSwitchTest, PassesAtTheRequiredLevelAndShowsTheLockOneBelow) {
  loadWorld("gates.json");
  FakePlayer* p = makePlayer(Vec3(0, 0, 0), 0);
  WorldSwitch* g = gate();
  tw.step();
  EXPECT_EQ(named<WorldLabel>("Label")->text, "3") << "the lock text shows the required level";
  int locks = 0;
  Subscription s = g->OnLockEntrance.subscribe([&] { ++locks; });
  // below the level first (nothing loads), then exactly at it (the gate is used)
  struct Case {
    int level;
    bool passes;
  };
  for (const Case c : {Case{0, false}, Case{2, false}, Case{3, true}}) {
    SCOPED_TRACE(c.level);
    p->Level = c.level;
    locks = 0;
    g->CheckTriggerEnter(colliderOf(p));  // the wider zone
    EXPECT_EQ(locks, c.passes ? 0 : 1);
    if (!c.passes) {
      EXPECT_TRUE(named<AnimationPlayer>("Lock")->object().activeSelf());
    }

    g->onTriggerEnter(colliderOf(p));  // Col itself
    EXPECT_EQ(LevelLoad::CurrentLevel, c.passes ? LevelLoad::OverWorldIndex() : 1);
    EXPECT_EQ(LevelLoad::PreLevel, c.passes ? 1 : 0);
  }
}

TEST_F(WorldSwitchTest, OnlyThePlayerOfAPaidReactingGateChangesTheScene) {
  loadWorld("gates.json");
  FakePlayer* p = makePlayer(Vec3(0, 0, 0), 9);
  SceneObject* worker = makeCarrier(Vec3(3, 0, 0));  // another carrier: a worker
  WorldSwitch* g = gate();
  tw.step();

  g->onTriggerEnter(*worker->getComponent<Collider>());
  EXPECT_EQ(LevelLoad::CurrentLevel, 1) << "a worker walking into the gate never changes worlds";

  g->Unlock(false);  // the area says: not paid
  EXPECT_FALSE(g->HasPaid());
  g->onTriggerEnter(colliderOf(p));
  EXPECT_EQ(LevelLoad::CurrentLevel, 1) << "an unpaid gate does nothing";

  int bought = 0;
  Subscription s = g->OnBuy.subscribe([&] { ++bought; });
  g->JustUnlocked();
  EXPECT_EQ(bought, 1);
  EXPECT_TRUE(g->HasPaid());

  g->TriggerActive(false);  // the player arriving through it
  g->onTriggerEnter(colliderOf(p));
  EXPECT_EQ(LevelLoad::CurrentLevel, 1) << "a gate is never used by the player arriving through it";

  g->TriggerActive(true);
  g->onTriggerEnter(colliderOf(p));
  EXPECT_EQ(LevelLoad::CurrentLevel, LevelLoad::OverWorldIndex());
}

TEST_F(WorldSwitchTest, AGateToAMissingSceneRefusesAndLogs) {
  loadWorld("gates.json");
  FakePlayer* p = makePlayer(Vec3(0, 0, 0), 9);
  WorldSwitch* g = gate();
  tw.step();
  g->ToOverworld = false;
  g->TargetScene = 42;  // the assets have no scene 42
  LogCapture log;
  EXPECT_FALSE(g->Use());
  g->onTriggerEnter(colliderOf(p));
  EXPECT_EQ(LevelLoad::CurrentLevel, 1);
  EXPECT_GE(log.lines("target scene 42 is missing"), 1) << log.text();
}

TEST_F(WorldSwitchTest, SceneCheckRefusesAGateToAMissingScene) {
  std::string error;
  EXPECT_FALSE(tw->loadSceneFile(std::string(kWorldsFixtures) + "/bad_gate.json", &error));
  EXPECT_NE(error.find("bad_gate.json"), std::string::npos) << error;
  EXPECT_NE(error.find("/objects/0"), std::string::npos) << error;
  EXPECT_NE(error.find("TargetScene is 42"), std::string::npos) << error;
}

TEST_F(WorldSwitchTest, DoorOpensForAReachedGateAndShowsTheLockOtherwise) {
  loadWorld("gates.json");
  FakePlayer* p = makePlayer(Vec3(0, 0, -20), 1);
  Animator* openBody = named<Animator>("OpenBody");
  Animator* shutBody = named<Animator>("ShutBody");
  ASSERT_TRUE(openBody && shutBody);
  EXPECT_TRUE(openBody->getBool("Open")) << "fired at onEnable";
  EXPECT_FALSE(shutBody->getBool("Open"));

  tw.step(2);  // the late start, one frame after onStart
  EXPECT_FALSE(openBody->object().activeSelf()) << "an open door's body is hidden";
  EXPECT_TRUE(shutBody->object().activeSelf());
  EXPECT_TRUE(named<Animator>("LooseBody")->object().activeSelf()) << "no gate: the door stays as authored";
  for (DoorManager* d : tw->findComponents<DoorManager>()) EXPECT_FALSE(d->object().activeSelf());

  WorldSwitch* shut = named<WorldSwitch>("ShutGate");
  shut->CheckTriggerEnter(colliderOf(p));  // the player comes too early
  EXPECT_TRUE(shutBody->isInState("Locked"));

  // The scene switches the door on again once the level is reached: it swings open.
  p->Level = 5;
  named<DoorManager>("ShutDoor")->object().setActive(true);
  tw.step(30);
  EXPECT_TRUE(shutBody->isInState("Open"));
}

}  // namespace
}  // namespace tp::test
