// The keys on Sunny Bay's own panels: Esc (a controller's B) closes each pop-up the way its
// way-out button does and is used up by it, except the showcase while its free bonus must be
// taken; Enter (A) presses the ringed button, and the arrows move the ring in the panel's order,
// over buttons that come and go, wrapping; the ring shows only while the player plays by keys.

#include <functional>
#include <memory>
#include <string>

#include "core/tutorial_link.h"
#include "economy/idle_reward_screen.h"
#include "economy/show_case_panel.h"
#include "game_ui_fixture.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "ui/rate_us_screen.h"
#include "ui/ui_manager.h"

namespace tp::test {
namespace {

class SequencerOnly : public Component {};

class PanelKeysTest : public GameUiTest {
 public:  // the case table reaches in
  PanelKeysTest() {
    tw->setInputSource(keys);
    EXPECT_TRUE(tw->loadSceneNow(1));
    tw.step(6);  // past the manager's late start
    ui = UIManager::Instance();
  }
  ~PanelKeysTest() override {
    tw->setInputSource(nullptr);
    TutorialLink::Attach(nullptr, nullptr);
    TutorialLink::AdActive = false;
  }
  /// Presses and releases `k` over one frame; answers whether the press was left unused.
  bool press(Key k) {
    keys->key(k, true);
    tw.step();
    const bool left = Input::keyPressed(k);
    keys->key(k, false);
    tw.step();
    return left;
  }
  void steps(int n) { tw.step(n); }
  std::string ringed() {
    Button* b = tw->system<UiSystem>()->keyFocus();
    return b ? b->object().name() : "-";
  }
  template <class T>
  T* panel(Ref<Component>& slot) {
    auto* p = dynamic_cast<T*>(slot.get());
    EXPECT_NE(p, nullptr);
    return p;
  }
  /// Adverts allowed (or not yet) by a stand-in tutorial.
  void adverts(bool allowed) {
    TutorialLink::Attach(tw->createObject("Tutorial")->addComponent<SequencerOnly>(), nullptr);
    TutorialLink::AdActive = allowed;
  }

  std::shared_ptr<QueuedInputSource> keys = std::make_shared<QueuedInputSource>();
  UIManager* ui = nullptr;
};

TEST_F(PanelKeysTest, EscClosesEachPopUpAsItsWayOutButtonDoes) {
  struct Case {
    const char* panel;
    std::function<void(PanelKeysTest&)> open;
    std::function<bool(PanelKeysTest&)> up;
  };
  const Case cases[] = {
      {"rate-us", [](PanelKeysTest& t) { t.ui->OpenRateUs(); },
       [](PanelKeysTest& t) { return t.panel<RateUsScreen>(t.ui->RateUs)->content->activeInHierarchy(); }},
      {"idle reward", [](PanelKeysTest& t) { t.ui->OpenIdleRewardPanel(true); },
       [](PanelKeysTest& t) {
         return t.panel<IdleRewardScreen>(t.ui->IdleRewardPanel)->content->activeInHierarchy();
       }},
      {"showcase",
       [](PanelKeysTest& t) {
         t.ui->OpenShowCasePanel(ItemType::ClownFish, 0, nullptr);
         t.steps(30);  // shown, its buttons popped in
       },
       [](PanelKeysTest& t) { return t.panel<ShowCasePanel>(t.ui->SCPanel)->Shown(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    std::vector<bool> announced;
    ui->OnOpenPanel.add(this, [&](bool open) { announced.push_back(open); });
    c.open(*this);
    tw.step();
    ASSERT_TRUE(c.up(*this));
    EXPECT_NE(ui->TopPanel(), nullptr);
    EXPECT_FALSE(press(Key::Escape)) << "used by the panel: the window does not also pause";
    tw.step(60);  // the showcase's closing clip
    EXPECT_FALSE(c.up(*this));
    EXPECT_EQ(ui->TopPanel(), nullptr);
    ASSERT_FALSE(announced.empty());
    EXPECT_FALSE(announced.back()) << "the manager heard the panel close";
    EXPECT_TRUE(press(Key::Escape)) << "nothing up: the press is left for the pause";
    ui->OnOpenPanel.removeAll(this);
  }
}

TEST_F(PanelKeysTest, TheShowcaseKeepsEscWhileItsFreeBonusMustBeTaken) {
  Prefs::deleteKey(ShowCasePanel::Key);  // the free bonus is still there
  adverts(true);
  ui->OpenShowCasePanel(ItemType::ClownFish, 0, nullptr);
  tw.step(30);
  auto* show = panel<ShowCasePanel>(ui->SCPanel);
  ASSERT_TRUE(show->Shown());
  EXPECT_TRUE(press(Key::Escape)) << "no way out here: the press goes on to the pause";
  EXPECT_TRUE(show->Shown());
  EXPECT_EQ(ui->FocusedButton(), show->ADBtn->getComponent<Button>()) << "the bonus is the one button";
}

TEST_F(PanelKeysTest, EnterPressesTheRingedButtonAndTheArrowsMoveTheRing) {
  auto* rate = panel<RateUsScreen>(ui->RateUs);
  ui->OpenRateUs();
  tw.step();
  EXPECT_EQ(ringed(), "-") << "no key used yet: no ring";
  EXPECT_FALSE(press(Key::Enter));
  EXPECT_EQ(rate->SelectedStars(), 1) << "the ring starts on the first star";
  EXPECT_EQ(ringed(), "Star1");
  for (Key k : {Key::Right, Key::D}) EXPECT_FALSE(press(k));
  EXPECT_EQ(ringed(), "Star3");
  press(Key::Enter);
  EXPECT_EQ(rate->SelectedStars(), 3);
  std::string seen;
  for (int i = 0; i < 4; ++i) {
    press(Key::Down);
    seen += ringed() + " ";
  }
  EXPECT_EQ(seen, "Star4 Star5 Submit Later ") << "the submit button shows once a star is chosen";
  press(Key::Right);
  EXPECT_EQ(ringed(), "Star1") << "past the last button the ring wraps";
  for (Key k : {Key::Up, Key::Left}) press(k);
  EXPECT_EQ(ringed(), "Submit");

  keys->down({5, 5});  // a touch: the ring goes
  tw.step();
  keys->up();
  tw.step();
  EXPECT_EQ(ringed(), "-");
  EXPECT_EQ(ui->FocusedButton()->object().name(), "Submit") << "the focus itself stays";
  press(Key::Left);
  EXPECT_EQ(ringed(), "Submit") << "the first key after a touch shows the ring where it was";
  ui->CloseTopPanel();
  tw.step();
  EXPECT_EQ(ringed(), "-") << "the ring goes with the panel";
}

}  // namespace
}  // namespace tp::test
