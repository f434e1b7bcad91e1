// UIManager: the first touch of Sunny Bay swaps the start menu for the game menu, panels open
// through it and announce themselves, the boost flag resets with the scene, the badge follows the
// player's level, and world points land on the canvas with its centre as origin.

#include <vector>

#include "core/level_load.h"
#include "game_ui_fixture.h"
#include "platform/anim/clip_player.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/touch_area.h"
#include "ui/ui_manager.h"

namespace tp {
namespace {

// Checks the manager both in the shipped scene and on a HUD built in code, where FakeShop stands
// in for a shop panel and writes down the calls it gets. Calls into the manager are compared with
// two records: what reached each shop, and what OnOpenPanel announced to listen(). The boost flag,
// its event and the level source are static, so they belong to no single manager and the tests set
// them without one.
class FakeShop : public Component, public IShopPanel {
 public:
  std::vector<std::string> calls;
  void InitShop() override { calls.push_back("init"); }
  void Open(bool open) override { calls.push_back(open ? "open" : "close"); }
  void ReapplyButtonInfo() override { calls.push_back("reapply"); }
};

class UIManagerTest : public test::GameUiTest {
 protected:
  // A HUD built in code: a camera, a canvas with the manager, a badge.
  UIManager* makeHud() {
    SceneObject* cam = tw->createObject("Camera");
    cam->setPosition({0, 10, -10});
    // The camera looks down at a slant, so world axes do not line up with the screen and a
    // conversion that skipped the camera's rotation would miss.
    cam->lookAt({0, 0, 0});
    cam->addComponent<Camera>();
    SceneObject* hud = tw->createObject("HUD");
    hud->addComponent<Canvas>();
    UIManager* m = hud->addComponent<UIManager>();
    return m;
  }
  std::vector<bool> opened;
  void listen(UIManager* m) {
    // The fixture is the subscriber's key, which lets a test drop the listener with
    // removeAll(this) and add it again later.
    m->OnOpenPanel.add(this, [this](bool on) { opened.push_back(on); });
  }
};

TEST_F(UIManagerTest, SunnyBayWaitsForTheFirstTouchThenShowsTheGameMenu) {
  ASSERT_TRUE(tw->loadSceneNow(1));
  tw.step(2);
  UIManager* m = UIManager::Instance();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->StartMenu && m->GameMenu && m->TouchInput);
  EXPECT_TRUE(m->StartMenu->activeSelf());
  // The game menu is hidden by its alpha and its interactable flag, so both have to change when it
  // appears.
  EXPECT_EQ(m->GameMenu->alpha, 0.0f);
  EXPECT_FALSE(m->GameMenu->interactable);
  EXPECT_FALSE(m->MenuPlayerLevel->object().activeSelf()) << "level 0: no badge";

  m->TouchInput->OnPointerDown(Vec2(270, 480));
  EXPECT_FALSE(m->StartMenu->activeSelf());
  EXPECT_EQ(m->GameMenu->alpha, 1.0f);
  EXPECT_TRUE(m->GameMenu->interactable);
  EXPECT_FALSE(m->startMenuShown());
  m->TouchInput->OnDrag(Vec2(300, 480));  // later touches are the player's, not the menu's
  EXPECT_FALSE(m->StartMenu->activeSelf());
}

TEST_F(UIManagerTest, ABoostFlagLastsUntilTheSceneChanges) {
  UIManager* m = makeHud();
  tw.step();
  std::vector<bool> seen;
  // The lambda writes to a local vector; the scene change below drops the subscription while that
  // vector still exists.
  UIManager::OnBoostChange.add(&seen, [&](bool on) { seen.push_back(on); });
  UIManager::SetIsInBoost(true);
  EXPECT_TRUE(UIManager::IsInBoost());
  EXPECT_EQ(seen, std::vector<bool>{true});

  ASSERT_FALSE(LevelLoad::OnSceneChange.empty()) << "the manager subscribed its reset at start";
  LevelLoad::OnSceneChange();
  EXPECT_FALSE(UIManager::IsInBoost());
  UIManager::SetIsInBoost(true);
  EXPECT_EQ(seen, std::vector<bool>{true}) << "the reset dropped the old scene's subscribers";
  (void)m;
}

TEST_F(UIManagerTest, PanelsOpenThroughTheManagerAndSayso) {
  UIManager* m = makeHud();
  std::vector<FakeShop*> shops;
  for (int i = 0; i < 2; ++i) {
    shops.push_back(tw->createObject("Shop" + std::to_string(i))->addComponent<FakeShop>());
    m->ShopPanels.emplace_back(shops.back());
  }
  listen(m);
  // Two steps are 0.033 s, short of the 0.05 s delay; the four that follow bring it to 0.1 s.
  tw.step(2);
  EXPECT_TRUE(shops[0]->calls.empty()) << "shops initialise 0.05 s after the start";
  tw.step(4);
  EXPECT_EQ(shops[0]->calls, std::vector<std::string>{"init"});
  EXPECT_EQ(shops[1]->calls, std::vector<std::string>{"init"});

  m->OpenUpgradeMenu(1);
  m->CloseUpgradeMenu(1);
  m->RefreshShopPanel(1);
  // With two shops the valid indices are 0 and 1, so 2 is the first past the end and -1 the first
  // before the start.
  m->RefreshShopPanel(2);  // out of range: nothing
  m->RefreshShopPanel(-1);
  m->OpenUpgradeMenu(7);  // no such shop: only the announcement
  EXPECT_EQ(shops[1]->calls, (std::vector<std::string>{"init", "open", "close", "reapply"}));
  EXPECT_EQ(shops[0]->calls, std::vector<std::string>{"init"});
  // The three entries are the open and close of shop 1 and the open of index 7. Refreshing
  // announces nothing, whether the index is valid or not.
  EXPECT_EQ(opened, (std::vector<bool>{true, false, true}));

  opened.clear();
  m->OnOpenPanel.removeAll(this);
  m->OpenIdleRewardPanel(true);  // nobody listens: nothing raised, nothing breaks
  listen(m);
  m->OpenIdleRewardPanel(false);
  // This HUD has no rating screen wired, and the announcement is made all the same.
  m->OpenRateUs();
  m->OnPanelClose();
  // The opening raised while nobody listened is not delivered later: the list starts with the
  // close that came after listen().
  EXPECT_EQ(opened, (std::vector<bool>{false, true, false}));
}

TEST_F(UIManagerTest, TheBadgeShowsFromLevelOne) {
  struct Case {
    int level;
    bool shown;
    const char* text;
  };
  // Level 0 keeps the badge hidden yet still writes its number.
  const Case cases[] = {{0, false, "0"}, {1, true, "1"}, {12, true, "12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SceneObject* hud = tw->createObject("HUD");
    hud->addComponent<Canvas>();
    SceneObject* badge = tw->createObject("Badge", hud);
    auto* clip = badge->addComponent<ClipPlayer>();
    clip->playOnStart = false;
    clip->defaultClip = "Badge_Show";
    auto* number = tw->createObject("Number", badge)->addComponent<Text>();
    // The badge starts switched off, so in the shown cases it must be the manager that turns it
    // on.
    badge->setActive(false);
    UIManager::PlayerFishingLevel = [&] { return c.level; };
    hud->setActive(false);  // fields are wired before the manager wakes, as a scene file does
    UIManager* m = hud->addComponent<UIManager>();
    m->MenuPlayerLevel = clip;
    m->MenuPlayerLevel_txt = number;
    // The manager wakes inside this call and reads the level there, so the level source has to be
    // set before it; the checks follow without a step.
    hud->setActive(true);
    EXPECT_EQ(badge->activeSelf(), c.shown);
    EXPECT_TRUE(clip->isPlaying("Badge_Show")) << "the badge clip plays either way";
    EXPECT_EQ(number->text, c.text);
    tw->destroy(hud);
    tw.step();
  }
}

TEST_F(UIManagerTest, WorldPointsLandOnTheCanvasAroundItsCentre) {
  UIManager* m = makeHud();
  tw.step();
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  struct Case {
    Vec2 screen;
    Vec2 viewport;
  };
  const Case cases[] = {
      {{540, 960}, {0.5f, 0.5f}},  // the screen centre is the canvas origin
      {{1080, 1920}, {0.5f, 0.5f}}, {{1920, 1080}, {0.5f, 0.5f}},
      {{540, 960}, {0.25f, 0.8f}},  {{1920, 1080}, {1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " at " << c.viewport.x << ","
                                    << c.viewport.y);
    Input::setScreenSize(c.screen);
    // Goes the opposite way first: a known viewport point, 12 in front of the camera, becomes a
    // world point that WorldToCanvas must bring back.
    const Vec3 world = cam->viewportToWorldPoint({c.viewport.x, c.viewport.y, 12});
    const Vec2 size = m->Canvasrect->size();
    const Vec3 p = m->WorldToCanvas(world);
    // The viewport runs from 0 to 1 and the canvas from minus half to plus half its size. On a
    // canvas 1000 wide, 0.25 gives 250 - 500 = -250.
    EXPECT_NEAR(p.x, c.viewport.x * size.x - size.x / 2, 0.05f);
    EXPECT_NEAR(p.y, c.viewport.y * size.y - size.y / 2, 0.05f);
    // z comes back as the distance in front of the camera, not as a canvas coordinate.
    EXPECT_NEAR(p.z, 12, 1e-3f);
  }
}

}  // namespace
}  // namespace tp
