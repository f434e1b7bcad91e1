// The road exit's tutorial step ("GoToOverWorld"): it begins above fishing level 3, shows its
// pointer a minute later only while the cash covers what the overworld door still costs, and
// completes only when that door's saved price reads 0.

#include "worlds/world_switch_tutorial.h"
#include "core/tutorial_link.h"
#include "economy/currency_manager.h"
#include "platform/prefs/prefs_store.h"
#include "worlds/tutorial_manager.h"
#include "worlds_scene.h"

namespace tp::test {
namespace {

class RoadExitTest : public WorldsScene {
 protected:
  WorldSwitch_Tutorial* exitStep() { return named<WorldSwitch_Tutorial>("Exit"); }
  // Adds to the balance and does not set it, so a test that needs an exact sum passes the
  // difference.
  void give(int cash) { CurrencyManager::Instance()->Add(ItemType::Cash, cash); }
};

TEST_F(RoadExitTest, BeginsAtLevelFourAndPointsOnlyWhileTheCashCoversTheDoor) {
  loadWorld("road_exit.json");
  makePlayer(Vec3(0, 0, 0), 3);
  tw.step();
  WorldSwitch_Tutorial* s = exitStep();
  EXPECT_FALSE(s->Started()) << "at level 3 the step waits";
  s->CheckLevel(3);
  EXPECT_FALSE(s->Started());
  // The level arrives as an argument; the player's own Level stays 3 throughout this test.
  s->CheckLevel(4);
  ASSERT_TRUE(s->Started());
  EXPECT_EQ(s->TargetMoney, WorldSwitch_Tutorial::kDefaultTargetMoney) << "nothing paid into the door yet";
  EXPECT_FALSE(TutorialLink::IsPointerActive) << "hidden at first";

  give(2500 - CurrencyManager::Instance()->GetAmount(ItemType::Cash));  // 2500 after the first-visit top-up
  // At 60 frames a second this is 59 s, and the next 120 frames end at 61 s, so the two checks sit
  // on either side of the minute.
  tw.step(59 * 60);
  EXPECT_FALSE(TutorialLink::IsPointerActive) << "not before a minute has passed";
  tw.step(2 * 60);
  EXPECT_TRUE(TutorialLink::IsPointerActive) << "a minute on, with 2500 >= 2000";
  // 2500 - 600 = 1900, below the 2000 target.
  CurrencyManager::Instance()->Spend(ItemType::Cash, 600, "");
  tw.step();
  EXPECT_FALSE(TutorialLink::IsPointerActive) << "1900 is short of the door: hidden on the change";
  EXPECT_EQ(TutorialManager::Instance()->CurrentStepIndex(), 0) << "it never completes on this visit";
}

TEST_F(RoadExitTest, StartsAtOnceAboveLevelThreeAndReadsTheDoorsSavedPrice) {
  struct Case {
    int saved;  // -1: no saved price
    bool completes;
    int target;
  };
  for (const Case c : {Case{-1, false, 2000}, Case{700, false, 700}, Case{0, true, 0}}) {
    SCOPED_TRACE(c.saved);
    // The keys are cleared so that no case depends on the one before: the case with price 0 sets
    // the finished flag, which would keep a later tutorial from running.
    Prefs::deleteKey(WorldSwitch_Tutorial::TargetSave);
    Prefs::deleteKey("World_1StepKey");
    Prefs::deleteKey("World_1TutorialKey");
    // Written before the load, so the price is in place when the step starts and reads it.
    if (c.saved >= 0) Prefs::setInt(WorldSwitch_Tutorial::TargetSave, c.saved);
    loadWorld("road_exit.json");
    makePlayer(Vec3(0, 0, 0), 5);
    tw.step();
    // Level 5 is already above 3, so no CheckLevel() call is needed.
    EXPECT_TRUE(exitStep()->Started());
    EXPECT_EQ(Prefs::getInt("World_1TutorialKey"), c.completes ? 1 : 0);
    if (!c.completes) {
      EXPECT_EQ(exitStep()->TargetMoney, c.target);
    }
    // PlayerLink holds pointers into this pass's FakePlayer, so it is emptied before the next load
    // replaces the scene.
    PlayerLink::Attach({});
  }
}

}  // namespace
}  // namespace tp::test
