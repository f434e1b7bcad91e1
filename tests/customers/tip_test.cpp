// Tips: thrown in an arc, collectable only once landed, paying the money multiplier's whole part,
// and the one-time "Tip_Collect" report.

#include "customers/tip.h"

#include "platform/physics/collider.h"
#include "platform/prefs/prefs_store.h"
#include "spawner_scene.h"

namespace tp::test {
namespace {

class TipTest : public CustomersScene {
 protected:
  TipTest() { load("money_hud.json"); }
  Tip* throwTip(const Vec3& at, int value) {
    Tip* t = Tip::Create(tpl("Tip"), at, value, "Tip");
    EXPECT_NE(t, nullptr);
    return t;
  }
};

TEST_F(TipTest, ACarrierCollectsTheWholePartOfValueTimesTheMoneyMultiplier) {
  struct Case {
    float multiplier;
    int value;
    int paid;
  };
  const Case cases[] = {{1, 25, 25}, {2, 25, 50}, {1.5f, 25, 37}, {1.5f, 1, 1}};
  SceneObject* carrier = makeCarrier(Vec3(20, 0, 20));
  for (const Case& c : cases) {
    CurrencyManager::SetMoneyMultiplier(c.multiplier);
    Tip* t = throwTip(Vec3(0, 1, 4), c.value);
    tw.step(40);  // landed
    const int before = cash();
    carrier->setPosition(Vec3(0, 0, 4));
    tw.step(60);  // touched, and the cash icon's flight to the HUD
    EXPECT_EQ(cash() - before, c.paid) << c.multiplier << " x " << c.value;
    EXPECT_FALSE(t->object().activeSelf()) << "back in its pool";
    carrier->setPosition(Vec3(20, 0, 20));
    tw.step(2);
  }
}

TEST_F(TipTest, FliesAnArcForHalfASecondAndOnlyThenCanBeCollected) {
  // The carrier already stands where the tip comes down: nothing happens while it flies.
  makeCarrier(Vec3(3, 0, 5));
  const int before = cash();
  Tip* t = Tip::Create(tpl("Tip"), Vec3(3, 1, 5), Vec3(3, 0, 5), 10, "Tip");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->Collectable());
  EXPECT_FALSE(t->col->enabled());
  float highest = 0;
  for (int i = 0; i < 27; ++i) {  // 0.45 s of the 0.5 s flight
    tw.step();
    highest = std::max(highest, t->object().position().y);
    ASSERT_TRUE(t->object().activeSelf()) << "collected in flight, frame " << i;
  }
  EXPECT_GT(highest, 2.0f) << "thrown up towards the arc height 5";
  tw.step(5);
  EXPECT_NEAR(t->object().position().y, 0, 1e-4f);
  tw.step(60);
  EXPECT_FALSE(t->object().activeSelf()) << "collected once landed";
  EXPECT_EQ(cash() - before, 10);
}

TEST_F(TipTest, ThrownInPlaceItComesDownOnTheGroundBelow) {
  Tip* t = throwTip(Vec3(2, 1.2f, -3), 5);
  tw.step(31);
  EXPECT_TRUE(t->Collectable());
  const Vec3 p = t->object().position();
  EXPECT_NEAR(p.x, 2, 1e-4f);
  EXPECT_NEAR(p.y, 0, 1e-4f);
  EXPECT_NEAR(p.z, -3, 1e-4f);
}

TEST_F(TipTest, TipCollectIsReportedOncePerInstallation) {
  SceneObject* carrier = makeCarrier(Vec3(20, 0, 20));
  auto collectAt = [&](const Vec3& at) {
    throwTip(at, 5);
    tw.step(40);
    carrier->setPosition(Vec3(at.x, 0, at.z));
    tw.step(5);
    carrier->setPosition(Vec3(20, 0, 20));
    tw.step(2);
  };
  collectAt(Vec3(0, 1, -4));  // behind the promenade's line (z <= 0): not the first tip that counts
  EXPECT_EQ(designEvents("Tip_Collect"), 0);
  EXPECT_EQ(Prefs::getInt("TipEvent", -1), -1);
  collectAt(Vec3(0, 1, 4));
  collectAt(Vec3(2, 1, 4));
  EXPECT_EQ(designEvents("Tip_Collect"), 1);
  EXPECT_EQ(Prefs::getInt("TipEvent", -1), 0);

  // A later run reads the flag back: no second report.
  Tip::Checked = false;
  Tip::SendEvent = true;
  PoolManager::ResetForNewRun();
  load("money_hud.json");
  carrier = makeCarrier(Vec3(20, 0, 20));
  collectAt(Vec3(0, 1, 4));
  EXPECT_EQ(designEvents("Tip_Collect"), 1);
  EXPECT_FALSE(Tip::SendEvent);
}

TEST_F(TipTest, OnlyCarriersCollect) {
  makeCarrier(Vec3(0, 0, 4), "Untagged");
  Tip* t = throwTip(Vec3(0, 1, 4), 5);
  tw.step(60);
  EXPECT_TRUE(t->object().activeSelf());
  EXPECT_TRUE(t->Collectable());
}

}  // namespace
}  // namespace tp::test
