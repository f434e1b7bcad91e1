// Cash notes: the arc to their target and the callback a frame after landing, notes that just lie
// where they were made, receivers that switch the note off on arrival, and the credit a collected
// note pays under the money multiplier.

#include <cmath>

#include "cash_fixture.h"
#include "core/pool_manager.h"

namespace tp::test {
namespace {

// Follows single notes from the real Cash template through flight, landing, collection and return
// to the pool. Cash::Create takes a start, a target, a value and a callback; a note whose start
// differs from its target flies as frames are stepped, and the callback then receives the landed
// note. The note stays on until its receiver switches it off or Collect is called, and either way
// it goes back to the pool. Credits reach the wallet some frames after Collect, so balances are
// read after more steps.
TEST_F(CashTest, ANoteArcsOntoItsTargetAndCallsBackOneFrameAfterLanding) {
  enter(1);
  const Vec3 from(0, 1, 0), to(3, 0, -2);
  int calls = 0;
  Cash* seen = nullptr;
  Cash* note = Cash::Create(tpl("Cash"), from, to, 25, [&](Cash& c) {
    ++calls;
    seen = &c;
  });
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Value, 25);
  EXPECT_TRUE(note->IsFlying());

  int landedFrame = -1, calledFrame = -1;
  float highest = -1;
  // The loop ends at the callback; the limit of 60 frames makes a note that never lands fail below
  // instead of hanging the test.
  for (int frame = 0; frame < 60 && calledFrame < 0; ++frame) {
    tw.step();
    const Vec3 p = note->object().position();
    highest = std::max(highest, p.y);
    const bool onTarget =
        std::abs(p.x - to.x) < 1e-4f && std::abs(p.z - to.z) < 1e-4f && std::abs(p.y - to.y) <= 0.05f;
    if (onTarget && landedFrame < 0) landedFrame = frame;
    if (calls > 0) calledFrame = frame;
  }
  ASSERT_GE(landedFrame, 0) << "never reached its target";
  EXPECT_EQ(calledFrame, landedFrame + 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, note);
  EXPECT_FALSE(note->IsFlying());
  // The start is at height 1 and the target at 0, so a straight flight would never rise above 1.
  EXPECT_GT(highest, 1.2f) << "the flight arcs above the straight line";
  // A yaw of at most 8 degrees either way once landed.
  const Vec3 up = note->object().rotation() * Vec3(0, 1, 0);
  EXPECT_NEAR(up.y, 1, 1e-4f);
  // With up still vertical only yaw is left, and forward z is its cosine; the extra half degree is
  // room for rounding.
  EXPECT_GT((note->object().rotation() * kForward).z, std::cos(glm::radians(8.5f)));
  tw.step(30);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(note->object().activeSelf()) << "the receiver decides what becomes of it";
}

TEST_F(CashTest, ANoteMadeAtItsTargetJustLiesThereAndNeverCallsBack) {
  enter(1);
  int calls = 0;
  const Vec3 at(2, 0, 2);
  Cash* note = Cash::Create(tpl("Cash"), at, at, 10, [&](Cash&) { ++calls; });
  ASSERT_NE(note, nullptr);
  // Equal start and target mean no flight and so no landing to report. The fixture's lay relies on
  // this to put notes down at rest.
  EXPECT_FALSE(note->IsFlying());
  tw.step(60);
  EXPECT_EQ(note->object().position(), at);
  EXPECT_EQ(calls, 0);
}

TEST_F(CashTest, AReceiverThatSwitchesTheNoteOffOnArrivalGivesItBackToThePool) {
  enter(1);
  const TemplateRef t = tpl("Cash");
  int arrived = 0;
  auto receive = [&](Cash& c) {
    ++arrived;
    c.object().setActive(false);
  };
  Cash* first = Cash::Create(t, Vec3(0), Vec3(0, 0, 4), 10, receive);
  // Counted while the first note is out of the pool, so its return shows as exactly one more.
  const int available = PoolManager::Available("Cash");
  tw.step(40);
  EXPECT_EQ(arrived, 1);
  EXPECT_FALSE(first->object().activeSelf());
  EXPECT_EQ(PoolManager::Available("Cash"), available + 1);

  // A note sent somewhere else mid-flight keeps only its new callback.
  int oldCalls = 0, newCalls = 0;
  Cash* note = Cash::Create(t, Vec3(0), Vec3(4, 0, 0), 10, [&](Cash&) { ++oldCalls; });
  tw.step(5);
  // Five frames in, the first flight is not over. Goto replaces both target and callback, so the
  // old receiver is never called.
  note->Goto(Vec3(-4, 0, 0), [&](Cash&) { ++newCalls; });
  tw.step(40);
  EXPECT_EQ(oldCalls, 0);
  EXPECT_EQ(newCalls, 1);
  EXPECT_NEAR(note->object().position().x, -4, 1e-4f);
}

TEST_F(CashTest, ACollectedNoteCreditsItsValueTimesTheMultiplierRoundedDown) {
  struct Case {
    float multiplier;
    int value, credit;
  };
  // The fraction is dropped: 1.2 x 1 pays 1, and 1.5 x 3 = 4.5 pays 4.
  const Case cases[] = {{1, 10, 10}, {1.2f, 10, 12}, {1.2f, 1, 1}, {1.5f, 3, 4}, {2, 7, 14}};
  for (const Case& c : cases) {
    CurrencyManager& m = enter(1);
    CurrencyManager::SetMoneyMultiplier(c.multiplier);
    const int before = m.GetAmount(ItemType::Cash);
    Cash* note = Cash::Create(tpl("Cash"), Vec3(1, 0, 1), Vec3(1, 0, 5), c.value, nullptr);
    tw.step(3);
    // Called three frames into the flight, so Collect also has to end the flight.
    note->Collect();
    EXPECT_FALSE(note->object().activeSelf()) << "back in its pool";
    EXPECT_FALSE(note->IsFlying());
    tw.step(60);  // the HUD icon's flight
    EXPECT_EQ(m.GetAmount(ItemType::Cash) - before, c.credit) << c.multiplier << " x " << c.value;
  }
}

TEST_F(CashTest, TheStandardNoteValueIsTheTemplatesValue) {
  enter(1);
  EXPECT_EQ(Cash::TemplateValue(tpl("Cash")), 10);
  // A reference without a template gives 0, not the class default of 10 that a Cash component
  // without a Value gets below.
  EXPECT_EQ(Cash::TemplateValue(TemplateRef{}), 0);
  auto value = [&](const char* spec) {
    return Cash::TemplateValue(TemplateRef{tw->assets().addTemplate("Probe", Json::parse(spec)), "Probe"});
  };
  EXPECT_EQ(value(R"({"components": [{"type": "Cash", "Value": 50}]})"), 50);
  EXPECT_EQ(value(R"({"template": "Cash"})"), 10) << "from the template it is made from";
  // The value under set wins over the 10 inherited from the base template.
  EXPECT_EQ(value(R"({"template": "Cash", "set": {"Cash": {"Value": 5}}})"), 5);
  EXPECT_EQ(value(R"({"components": [{"type": "Cash"}]})"), 10) << "Cash's own default";
}

}  // namespace
}  // namespace tp::test
