// The rating prompt: it opens on the second river dolphin that reaches the pack of a new
// installation and never again, and only a good rating opens the store page.

#include <memory>

#include "core/player_link.h"
#include "game_ui_fixture.h"
#include "platform/prefs/prefs_store.h"
#include "ui/rate_us_screen.h"
#include "ui/ui_manager.h"

namespace tp::test {
namespace {

// Plays the catches by hand and reads back what the prompt shows, stores and announces. make()
// puts the catch event on a CatchOnly component, hands it to the screen through PlayerLink, and
// starts the screen once its widgets are wired. The tests then raise the event through `catches`
// and look at the content, the stored count, the panel announcements and the store page requests.
class CatchOnly : public Component {
 public:
  Event<ItemType> OnCatchReach;
};

class RateUsTest : public GameUiTest {
 protected:
  // A second call builds a second screen and points `catches`, `content` and `submit` at it, so
  // later checks see only the new one. `panels` is not cleared and goes on collecting.
  RateUsScreen& make() {
    auto* owner = tw->createObject("Player")->addComponent<CatchOnly>();
    catches = &owner->OnCatchReach;
    PlayerLink::Attach({.Owner = owner, .OnCatchReach = &owner->OnCatchReach});
    ui = tw->createObject("HUD")->addComponent<UIManager>();
    ui->OnOpenPanel.add(this, [this](bool open) { panels.push_back(open); });
    SceneObject* o = tw->createObject("RateUs");
    content = tw->createObject("Content", o);
    submit = tw->createObject("Submit", content);
    auto* r = o->addComponent<RateUsScreen>();
    r->content = content;
    r->sumbitBtn = submit;
    for (int i = 0; i < 5; ++i) {
      auto* star = tw->createObject("Star", content)->addComponent<RateStar>();
      star->starChild = tw->createObject("Filled", &star->object());
      r->starsImg.push_back(star);
    }
    content->setActive(false);
    ui->RateUs = r;
    r->Initiate();
    return *r;
  }
  // The link points into a component of this test's scene, so it is emptied here, before the base
  // fixture is torn down.
  ~RateUsTest() override { PlayerLink::Attach({}); }
  int filled(const RateUsScreen& r) const {
    int n = 0;
    for (const auto& s : r.starsImg) n += s->starChild->activeSelf() ? 1 : 0;
    return n;
  }

  Event<ItemType>* catches = nullptr;
  UIManager* ui = nullptr;
  SceneObject* content = nullptr;
  SceneObject* submit = nullptr;
  std::vector<bool> panels;
};

TEST_F(RateUsTest, TheSecondRiverDolphinOpensItOnceForGood) {
  RateUsScreen& r = make();
  (*catches)(ItemType::ClownFish);
  (*catches)(ItemType::RiverDolphin);
  EXPECT_FALSE(content->activeSelf());
  // The fallback -9 is no expected count, so a key that was never written fails too. The stored
  // number runs down: 1 after the first river dolphin, 0 after the second.
  EXPECT_EQ(tw.prefs().getInt("RateUsCount", -9), 1);
  (*catches)(ItemType::Dolphin);  // another kind of dolphin does not count
  (*catches)(ItemType::RiverDolphin);
  EXPECT_TRUE(content->activeSelf());
  EXPECT_FALSE(submit->activeSelf()) << "nothing to submit before a star is chosen";
  EXPECT_EQ(panels, std::vector<bool>{true});
  EXPECT_EQ(tw.prefs().getInt("RateUsCount", -9), 0);
  r.Hide();
  EXPECT_EQ(panels, (std::vector<bool>{true, false})) << "closing gives the player back";
  (*catches)(ItemType::RiverDolphin);
  EXPECT_FALSE(content->activeSelf()) << "later catches never open it";

  // The next start of this installation does not even listen.
  RateUsScreen& again = make();
  EXPECT_EQ(again.CatchCount(), 0);
  (*catches)(ItemType::RiverDolphin);
  (*catches)(ItemType::RiverDolphin);
  EXPECT_FALSE(content->activeSelf());
}

TEST_F(RateUsTest, StarsFillInTurnAndOnlyAGoodRatingOpensTheStorePage) {
  struct Case {
    int stars;
    size_t storeRequests;
  };
  const Case cases[] = {{1, 0}, {3, 0}, {4, 1}, {5, 1}};
  for (const Case& c : cases) {
    Device::reset();
    // One catch is left to go, so a single river dolphin opens the prompt. This also replaces the
    // 0 that the case before left behind.
    tw.prefs().setInt("RateUsCount", 1);
    RateUsScreen& r = make();
    (*catches)(ItemType::RiverDolphin);
    ASSERT_TRUE(content->activeSelf());
    r.OnSelectStar(c.stars);
    EXPECT_TRUE(submit->activeSelf());
    EXPECT_EQ(filled(r), 1) << "the first star at once, then one every 0.05 s";
    // Five stars need 4 x 0.05 = 0.2 s after the first; 20 steps of 1/60 s give 0.33 s.
    tw.step(20);
    EXPECT_EQ(filled(r), c.stars);
    r.SubmitBtn();
    EXPECT_FALSE(content->activeSelf());
    EXPECT_EQ(Device::storePageRequests().size(), c.storeRequests) << c.stars << " stars";
  }
}

}  // namespace
}  // namespace tp::test
