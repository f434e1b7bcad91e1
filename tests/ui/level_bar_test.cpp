// The bar under Sunny Bay's level badge: it shows the part of the next tank's price that has
// landed on its pad, nothing while nothing is paid, and starts again once the tank is bought.

#include <string>

#include "economy/cash_area.h"
#include "economy/level_progress.h"
#include "game_ui_fixture.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/image.h"

namespace tp::test {
namespace {

class LevelBarTest : public GameUiTest {
 protected:
  /// Sunny Bay with `left` of the first tank's price of 100 still to pay.
  void load(int left) {
    if (left >= 0) Prefs::setInt(key, left);
    ASSERT_TRUE(tw->loadSceneNow(1));
    tw.step(20);  // past the bar's first look
  }
  Image& fill() {
    SceneObject* o = tw->findObject("LevelBar");
    EXPECT_NE(o, nullptr);
    return *o->getComponent<LevelProgress>()->Fill.get();
  }
  CashArea& area(const char* name) {
    SceneObject* o = tw->findObject(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->getComponent<CashArea>();
  }
  std::string key;
};

TEST_F(LevelBarTest, ShowsThePartOfTheNextTanksPriceThatHasLanded) {
  load(-1);
  key = area("Area_ClownFish").Key();
  ASSERT_EQ(area("Area_ClownFish").CashAmount, 100);
  EXPECT_EQ(fill().fillAmount, 0.0f) << "nothing paid: an empty bar";
  struct Case {
    int left;
    float shown;
  };
  for (const Case c : {Case{100, 0.0f}, Case{40, 0.6f}, Case{1, 0.99f}}) {
    SCOPED_TRACE(c.left);
    load(c.left);
    EXPECT_NEAR(fill().fillAmount, c.shown, 1e-4);
  }
}

TEST_F(LevelBarTest, StartsAgainFromTheNextPadOnceTheTankIsBought) {
  load(-1);
  key = area("Area_ClownFish").Key();
  load(30);
  EXPECT_NEAR(fill().fillAmount, 0.7f, 1e-4);
  CashArea& clown = area("Area_ClownFish");
  SceneObject* next = tw->findObject("Area_SeaHorse");
  EXPECT_EQ(next, nullptr) << "the next tank's pad waits for this one";
  clown.WatchedAD();  // bought outright
  tw.step(30);
  EXPECT_FALSE(clown.object().activeSelf());
  ASSERT_NE(tw->findObject("Area_SeaHorse"), nullptr) << "the next tank's pad opened";
  EXPECT_EQ(fill().fillAmount, 0.0f) << "the new pad has nothing paid";
}

}  // namespace
}  // namespace tp::test
