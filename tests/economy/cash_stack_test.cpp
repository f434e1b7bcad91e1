// Cash piles: where each next note lies, the saved total rebuilt as notes, collecting by a carrier
// (newest first, to the end once started, with the money multiplier and the "$" total), and the
// first world's pile as a tutorial step.

#include "cash_fixture.h"
#include "economy/cash_stack_tutorial.h"
#include "items/grid_space.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs_store.h"
#include "ui/interstitial_manager.h"

namespace tp::test {
namespace {

// Builds cash piles from the real CashStack template in a stepped world and checks what they hold,
// save and pay. Each test enters world 1 and builds a pile, and most then step frames, because the
// saved total is laid out in the first step and collecting also happens while stepping. The
// fixture's lay puts notes at rest on the pile's next slots, and a kinematic carrier over the
// centre sets off collecting. This helper compares positions by distance, within 1e-4, since slots
// are computed in floats.
void expectNear(const Vec3& a, const Vec3& b, const std::string& what) {
  EXPECT_LT(glm::length(a - b), 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

TEST_F(CashTest, NotesFillARowAlongXThenRowsTowardsMinusZThenLayersAndWrap) {
  enter(1);
  // With 2 x 2 x 2 cells of 1 x 0.1 x 1, a slot's offset is (x + 0.5, layer * 0.1, -(z + 0.5)):
  // note 5 has x 1, z 0, layer 1 and lies at (1.5, 0.1, -0.5). The pile's own position is a corner
  // of the grid, not its middle.
  CashStack* s = pile(Vec3(10, 0, 5), {{"CellsCount", {2, 2, 2}}, {"Size", {1, 0.1, 1}}});
  ASSERT_NE(s, nullptr);
  const Vec3 o(10, 0, 5);
  const Vec3 expected[] = {{0.5f, 0, -0.5f},    {1.5f, 0, -0.5f},    {0.5f, 0, -1.5f},    {1.5f, 0, -1.5f},
                           {0.5f, 0.1f, -0.5f}, {1.5f, 0.1f, -0.5f}, {0.5f, 0.1f, -1.5f}, {1.5f, 0.1f, -1.5f},
                           {0.5f, 0, -0.5f}};  // past the last slot: the first again
  for (int i = 0; i < 9; ++i) {
    // GetPos gives the slot of the next note and moves on only when a note is added, so it is read
    // before lay.
    expectNear(s->GetPos(), o + expected[i], "note " + std::to_string(i));
    lay(*s, {10});
  }
  EXPECT_EQ(s->CashAmount, 90);
  expectNear(s->CenterPoint(), Vec3(11, 0, 4), "centre");
  // The grid on its own, as item spawners use it.
  GridSpace g(Vec3(1, 0, 1), GridCells{3, 1, 1}, Vec3(2, 1, 1));
  // Cell 2 has its centre at x = 1 + 2.5 * 2 = 6 and z = 1 - 0.5; index 3 is past the three cells
  // and becomes cell 0 at x = 2.
  expectNear(g.GetPos(2), Vec3(6, 0, 0.5f), "grid cell 2");
  expectNear(g.GetPos(3), Vec3(2, 0, 0.5f), "grid wraps");
}

TEST_F(CashTest, TheSavedTotalComesBackAsStandardNotesWithoutLosingTheRemainder) {
  struct Case {
    int saved;
    std::vector<int> notes;  // values, oldest first
  };
  // The last note takes what does not make a full ten: 57 gives five notes, four tens and a 17. A
  // total below ten still gives one note, so 7 is not lost.
  const Case cases[] = {{57, {10, 10, 10, 10, 17}}, {50, {10, 10, 10, 10, 10}}, {7, {7}}, {0, {}}};
  for (const Case& c : cases) {
    enter(1);
    Prefs::setInt("World_1SavedCash", c.saved);
    Prefs::setInt("World_2SavedCash", 99);  // another world's pile is left alone
    CashStack* s = pile(Vec3(0), {{"CashTemplate", "template:Cash"}});
    tw.step();
    ASSERT_EQ(s->NoteCount(), static_cast<int>(c.notes.size())) << c.saved;
    for (size_t i = 0; i < c.notes.size(); ++i) {
      EXPECT_EQ(s->NoteAt(static_cast<int>(i))->Value, c.notes[i]) << c.saved;
      EXPECT_FALSE(s->NoteAt(static_cast<int>(i))->IsFlying());
    }
    EXPECT_EQ(s->CashAmount, c.saved);
    EXPECT_FALSE(Prefs::hasKey("World_1SavedCash")) << "deleted once read";
    EXPECT_EQ(Prefs::getInt("World_2SavedCash"), 99);
    // The save broadcast writes the pile's total, also when it is empty.
    LevelLoad::CallSave(false);
    // The default of -1 tells a written zero from a missing key in the empty case.
    EXPECT_EQ(Prefs::getInt("World_1SavedCash", -1), c.saved);
  }
}

TEST_F(CashTest, TheScenesNoteComesFirstAndWithoutAnyNoteTheSavedTotalWaits) {
  enter(1);
  Json fifty = tw->assets().findTemplate("Cash")->spec;
  // Changes a copy of the spec, so the real Cash template keeps its value. Component 0 has to be
  // the Cash one.
  fifty["components"][0]["Value"] = 50;
  const TemplateRef sceneNote{tw->assets().addTemplate("Fifty", fifty), "Fifty"};
  CashStack::SceneCashTemplate = &sceneNote;  // what the customer spawner publishes
  Prefs::setInt("World_1SavedCash", 120);
  CashStack* s = pile(Vec3(0), {{"CashTemplate", "template:Cash"}});
  tw.step();
  // The static points at a local, so it is cleared once the pile has started; the pile built below
  // must not find a scene note either.
  CashStack::SceneCashTemplate = nullptr;
  ASSERT_EQ(s->NoteCount(), 2);
  EXPECT_EQ(s->NoteAt(0)->Value, 50);
  // A standard value of 50 makes two notes of 120, the second holding 50 + 20. The pile's own note
  // of 10 would have made twelve.
  EXPECT_EQ(s->NoteAt(1)->Value, 70);

  enter(1);
  Prefs::setInt("World_1SavedCash", 40);
  CashStack* bare = pile(Vec3(0), {{"CashTemplate", nullptr}});
  tw.step();
  EXPECT_EQ(bare->NoteCount(), 0);
  EXPECT_EQ(Prefs::getInt("World_1SavedCash"), 40) << "kept for a start that can lay it out";
}

TEST_F(CashTest, ACarrierCollectsNewestFirstToTheEndWithTheMultiplierAndShowsTheTotal) {
  CurrencyManager& m = enter(1);
  CurrencyManager::SetMoneyMultiplier(1.2f);
  const int before = m.GetAmount(ItemType::Cash);
  // The request count is static, so the check below compares it with this earlier value.
  const int interstitials = InterstitialManager::Requests();
  CashStack* s = pile(Vec3(0), {{"DepleteRate", 0.1}});
  std::vector<Cash*> notes = lay(*s, {10, 1, 10, 10});
  tw.step();
  EXPECT_FALSE(s->IsDepleting()) << "nobody on it yet";

  SceneObject* walker = carrier(s->CenterPoint() + Vec3(0, 0.5f, 0));
  std::vector<Cash*> order;
  bool walkedOff = false;
  for (int frame = 0; frame < 120; ++frame) {
    tw.step();
    // A collected note is switched off and not destroyed, so its pointer stays usable, and the
    // frame it is first seen inactive gives its place in the order.
    for (Cash* n : notes)
      if (!n->object().activeSelf() && std::find(order.begin(), order.end(), n) == order.end())
        order.push_back(n);
    if (!order.empty() && !walkedOff) {
      walker->setPosition(Vec3(30, 0, 30));  // walks off after the first note: collecting goes on
      walkedOff = true;
    }
    // This note is not in notes, so order still ends with four entries; it shows in the emptied
    // pile and in the credit.
    if (frame == 3) lay(*s, {10});  // lands meanwhile: taken too
  }
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], notes[3]);
  EXPECT_EQ(order[1], notes[2]);
  EXPECT_EQ(order[3], notes[0]);
  EXPECT_EQ(s->NoteCount(), 0);
  EXPECT_EQ(s->CashAmount, 0);
  EXPECT_EQ(vibrations(CashStack::kVibrateMs), 1) << "once, when collecting starts";
  EXPECT_EQ(InterstitialManager::Requests(), interstitials + 1) << "an emptied pile asks once";
  // 12 + 1 + 12 + 12, and the note that landed meanwhile 12.
  tw.step(60);
  // Each note is rounded down by itself: 10 x 1.2 pays 12, while 1 x 1.2 = 1.2 pays 1.
  EXPECT_EQ(m.GetAmount(ItemType::Cash) - before, 49);

  // The total pop-up comes 0.5 s after collecting starts, showing what is credited.
  walker->setPosition(s->CenterPoint() + Vec3(0, 0.5f, 0));
  lay(*s, {10, 10, 10, 10, 10, 10, 10, 10});
  tw.step(2);
  ASSERT_TRUE(s->IsDepleting());
  // With the two frames above this makes 33, just past the 30 that 0.5 s takes at 60 frames a
  // second.
  tw.step(31);
  MoneyPopUp* pop = activePopup();
  ASSERT_NE(pop, nullptr);
  // Eight notes at 10 x 1.2 = 12 each. The later note of 5 adds 5 and not 6, hence 101.
  EXPECT_EQ(pop->Amount, 96);
  EXPECT_LT(glm::length(pop->object().position() - (s->CenterPoint() + Vec3(0, 0, 4))), 1e-4f);
  lay(*s, {5});  // raw value added to the pop-up that is up
  EXPECT_EQ(pop->Amount, 101);
}

TEST_F(CashTest, AnEmptyPileDoesNothingWhenWalkedOn) {
  enter(1);
  CashStack* s = pile(Vec3(0));
  carrier(s->CenterPoint() + Vec3(0, 0.5f, 0));
  // Sixty frames are a second, longer than the 0.5 s a pop-up waits, so one that was coming would
  // have shown.
  tw.step(60);
  EXPECT_FALSE(s->IsDepleting());
  EXPECT_EQ(vibrations(CashStack::kVibrateMs), 0);
  EXPECT_EQ(activePopup(), nullptr);
}

TEST_F(CashTest, TheTutorialPileOpensAtTwentyAndCompletesWhenEmptied) {
  struct Case {
    std::vector<int> before;  // on the pile when the step is reached
    bool startsAtOnce;
  };
  const Case cases[] = {{{10, 5}, false}, {{10, 10}, true}};
  for (const Case& c : cases) {
    enter(1);
    Json spec = tw->assets().findTemplate("CashStack")->spec;
    spec["id"] = "Pile";
    // Component 1 has to be the CashStack one for this to make a tutorial pile; the collider
    // reference names the id set above.
    spec["components"][1]["type"] = "CashStack_Tutorial";
    spec["components"][1]["CollectCol"] = "@Pile:BoxCollider";
    auto* s = dynamic_cast<CashStack_Tutorial*>(place(spec, Vec3(0))->getComponent<CashStack>());
    ASSERT_NE(s, nullptr);
    int started = 0, completed = 0;
    s->OnTutorialStart().add(this, [&] { ++started; });
    s->OnTutorialComplete().add(this, [&] { ++completed; });
    // Preparing switches the collect collider off, so the carrier can stand on the pile without
    // taking notes until the step starts.
    s->TutorialPrepare();
    EXPECT_FALSE(s->CollectCol->enabled());
    lay(*s, c.before);
    carrier(s->CenterPoint() + Vec3(0, 0.5f, 0));
    s->OnTutorialTargeted();
    EXPECT_EQ(s->BasePoint(), Vec3(s->CenterPoint().x, 0, s->CenterPoint().z));
    EXPECT_EQ(s->EventName(), "Money1");
    // Ten and ten reach 20, so the step starts inside OnTutorialTargeted; ten and five make 15 and
    // wait.
    EXPECT_EQ(started, c.startsAtOnce ? 1 : 0);
    if (!c.startsAtOnce) {
      tw.step(30);
      EXPECT_EQ(s->NoteCount(), 2) << "not collectable below 20";
      lay(*s, {5});
      // No frame is stepped in between, so the start has to come from adding the note itself.
      EXPECT_EQ(started, 1) << "the note that brings it to 20 starts the step";
    }
    EXPECT_TRUE(s->CollectCol->enabled());
    EXPECT_EQ(completed, 0);
    tw.step(60);
    EXPECT_EQ(s->NoteCount(), 0);
    EXPECT_EQ(completed, 1);
    // Adds to the pile after completion, with the carrier still on it, to show that the start
    // event is not raised again.
    lay(*s, {10});
    tw.step(30);
    EXPECT_EQ(started, 1) << "starts once";
  }
}

}  // namespace
}  // namespace tp::test
