// The overworld: where the arriving player appears, the walk-out that stops on the z axis, the
// gate of the arrival building that ignores the player until then, and areas shown from their level.

#include <string>

#include "core/level_load.h"
#include "economy/cash_area.h"
#include "platform/physics/rigidbody.h"
#include "worlds/over_world_manager.h"
#include "worlds_scene.h"

namespace tp::test {
namespace {

class OverWorldTest : public WorldsScene {
 protected:
  OverWorldManager* map() { return tw->findComponent<OverWorldManager>(); }
  /// Loads the three-building overworld as if coming from `from` with the player at `level`.
  FakePlayer* arrive(int from, int level) {
    loadWorld("overworld.json", 7);
    LevelLoad::PreLevel = from;
    FakePlayer* p = makePlayer(Vec3(0, 0, -20), level);
    tw.step();
    return p;
  }
};

TEST_F(OverWorldTest, ArrivalBuildingIsTheWorldLeftClampedToTheList) {
  struct Case {
    int pre, count, building;
  };
  for (const Case c :
       {Case{0, 3, -1}, Case{1, 3, 0}, Case{3, 3, 2}, Case{6, 3, 2}, Case{-2, 3, -1}, Case{2, 0, -1}})
    EXPECT_EQ(OverWorldManager::ArrivalFor(c.pre, c.count), c.building) << c.pre << " of " << c.count;
}

TEST_F(OverWorldTest, ArrivingFromWorldThreeAppearsBehindTheThirdEntranceAndWalksOut) {
  FakePlayer* p = arrive(3, 5);
  OverWorldManager* m = map();
  ASSERT_EQ(m->ArrivalIndex(), 2);
  // 7.5 m behind the entrance (it faces -z, so behind is +z) and 1.5 m up
  const Vec3 at = p->object().position();
  EXPECT_NEAR(at.x, 20, 1e-3);
  EXPECT_NEAR(at.y, 1.5, 1e-3);
  EXPECT_NEAR(at.z, -3 + 7.5, 1e-3);
  WorldSwitch* arrivalGate = m->Buildings[2].worldSwitch.get();
  EXPECT_FALSE(arrivalGate->TriggerActivation()) << "the arriving player does not walk straight back in";
  EXPECT_TRUE(m->Buildings[0].worldSwitch->TriggerActivation());

  tw.step(60);  // the intro (no camera intro plays: IntroSeconds) ends and the walk-out runs
  EXPECT_TRUE(m->IsPlayerInMove());
  EXPECT_TRUE(m->Buildings[2].Manager->IsOpen()) << "the door of the arrival building opens";

  // Still behind the entrance on the z axis, however far it is off to the side: the walk goes on.
  p->object().getComponent<Rigidbody>()->teleport(Vec3(40, 0, -2.99f));
  tw.step();
  EXPECT_TRUE(m->IsPlayerInMove());
  p->object().getComponent<Rigidbody>()->teleport(Vec3(20, 0, -3.0f));
  tw.step();
  EXPECT_FALSE(m->IsPlayerInMove()) << "at the entrance's z the walk-out ends";
  EXPECT_TRUE(arrivalGate->TriggerActivation()) << "and the gate reacts again";
}

TEST_F(OverWorldTest, TheWalkOutLeavesTheGateSoWalkingBackInUsesIt) {
  // The gate's trigger reaches past the entrance: the walk-out must carry the player out of it, or
  // a player standing there could never use the gate (it reacts to walking in).
  FakePlayer* p = arrive(1, 5);
  OverWorldManager* m = map();
  ASSERT_EQ(m->ArrivalIndex(), 0);
  WorldSwitch* gate = m->Buildings[0].worldSwitch.get();
  gate->object().setPosition(Vec3(0, 0, -3));  // its 1 m box now straddles the entrance's z
  int changes = 0;                             // scene changes asked for
  LevelLoad::OnSceneChange.add(&changes, [&] { ++changes; });
  tw.step(60);
  ASSERT_TRUE(m->IsPlayerInMove());
  Rigidbody* body = p->object().getComponent<Rigidbody>();
  body->teleport(Vec3(0, 0, -3.4f));  // past the entrance on z, still in the trigger
  tw.step(2);
  ASSERT_TRUE(gate->PlayerInside());
  EXPECT_TRUE(m->IsPlayerInMove()) << "still in the gate's trigger: the walk goes on";
  EXPECT_FALSE(gate->TriggerActivation());
  EXPECT_EQ(changes, 0) << "the arriving player never uses the gate it came through";
  body->teleport(Vec3(0, 0, -4.05f));  // just out of the trigger (a 0.5 m body, a 1 m box)
  tw.step(2);
  EXPECT_FALSE(gate->PlayerInside());
  EXPECT_TRUE(m->IsPlayerInMove()) << "a step aside here would brush the trigger: the walk goes on";
  body->teleport(Vec3(0, 0, -6));
  tw.step(2);
  EXPECT_FALSE(m->IsPlayerInMove()) << "clear of the trigger and past the entrance: the walk-out ends";
  EXPECT_TRUE(gate->TriggerActivation());
  body->teleport(Vec3(0, 0, -3));  // and walks back in
  tw.step(2);
  EXPECT_EQ(changes, 1) << "walking in again uses the gate";
  LevelLoad::OnSceneChange.remove(&changes);
}

TEST_F(OverWorldTest, AFreshStartInTheOverworldLeavesEverythingAsAuthored) {
  FakePlayer* p = arrive(0, 9);
  OverWorldManager* m = map();
  EXPECT_EQ(m->ArrivalIndex(), -1);
  EXPECT_EQ(p->object().position(), Vec3(0, 0, -20));
  // a building whose world this build lacks has no gate yet
  for (const Building& b : m->Buildings) {
    if (!b.worldSwitch) continue;
    EXPECT_TRUE(b.worldSwitch->TriggerActivation());
  }
  tw.step(60);
  EXPECT_FALSE(m->IsPlayerInMove());
}

TEST_F(OverWorldTest, AreasShowFromTheirLevel) {
  struct Case {
    int level;
    bool second, third;
  };
  for (const Case c : {Case{3, false, false}, Case{4, true, false}, Case{8, true, true}}) {
    SCOPED_TRACE(c.level);
    arrive(1, c.level);
    EXPECT_EQ(map()->Buildings[1].Area->object().activeSelf(), c.second);
    EXPECT_EQ(map()->Buildings[2].Area->object().activeSelf(), c.third);
    PlayerLink::Attach({});
  }
}

}  // namespace
}  // namespace tp::test
