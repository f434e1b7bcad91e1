// The HUD's small widgets: the count panel's text and pop, the sign that does not flicker when
// toggled in one breath, and the unfolding panel.

#include "game_ui_fixture.h"
#include "platform/anim/clip_player.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/animation_player.h"
#include "ui/expand_controller.h"
#include "ui/text_panel.h"

namespace tp {
namespace {

using WidgetsTest = test::GameUiTest;

// Builds each widget from bare objects, moves time on in steps of 1/60 s, and reads the text, clip
// time or size it ends up with. Clip time is the main witness for the first two: a restart shows
// as exactly 0, so the tests let a clip run a little before they act. The unfolding panel is
// caught half way as well as at both ends.
TEST_F(WidgetsTest, TextPanelCountsUpToFilled) {
  SceneObject* panel = tw->createObject("StoragePanel");
  SceneObject* label = tw->createObject("Label", panel);
  Text* text = label->addComponent<Text>();
  ClipPlayer* pop = label->addComponent<ClipPlayer>();
  pop->defaultClip = "TextPop";
  pop->playOnStart = false;
  TextPanel* p = panel->addComponent<TextPanel>();
  tw.step();

  struct Case {
    int count, max;
    const char* shown;
  };
  // A count at or above the maximum reads as full, which covers 7 of 5 and also 0 of 0.
  const Case cases[] = {
      {4, 5, "4/5"}, {5, 5, "Filled!"}, {7, 5, "Filled!"}, {0, 3, "0/3"}, {0, 0, "Filled!"}};
  for (const Case& c : cases) {
    tw.step(5);  // the previous pop is under way
    p->SetNum(c.count, c.max);
    EXPECT_EQ(text->text, c.shown) << c.count << "/" << c.max;
    EXPECT_TRUE(pop->isPlaying("TextPop"));
    EXPECT_EQ(pop->time(), 0.0f) << "the pop starts over";
  }
}

TEST_F(WidgetsTest, ASignToggledWithinAnInstantDoesNotReplay) {
  SceneObject* sign = tw->createObject("Sign");
  ClipPlayer* clip = sign->addComponent<ClipPlayer>();
  clip->defaultClip = "Badge_notif";
  // The clip does not start by itself, so if it plays after the steps below, the sign started it.
  clip->playOnStart = false;
  AnimationPlayer* a = sign->addComponent<AnimationPlayer>();
  a->Prefix = "Badge";
  tw.step(6);
  ASSERT_TRUE(clip->isPlaying());
  const float before = clip->time();
  ASSERT_GT(before, 0.0f);

  sign->setActive(false);
  tw.step(1);  // 1/60 s: within 0.05 s
  a->Activate(true);
  // Going on or standing still both pass; only a jump back fails, which is why `before` had to be
  // above 0.
  EXPECT_GE(clip->time(), before) << "re-enabled at once: no restart";

  sign->setActive(false);
  tw.step(6);  // 0.1 s
  a->Activate(true);
  EXPECT_EQ(clip->time(), 0.0f) << "re-enabled later: the default clip starts over";

  a->Activate(false);  // the close clip ends in Deactive
  // Closing does not hide the sign at once: it stays active while this clip plays and goes off at
  // its end.
  EXPECT_TRUE(clip->isPlaying("Badge_Close"));
  tw.step(20);
  EXPECT_FALSE(sign->activeSelf());
  EXPECT_FALSE(a->IsActive());
}

TEST_F(WidgetsTest, ExpandControllerUnfoldsToItsContentAndBack) {
  SceneObject* hud = tw->createObject("HUD");
  hud->addComponent<Canvas>();
  SceneObject* view = tw->createObject("Panel", hud);
  view->addComponent<RectTransform>()->sizeDelta = {200, 100};
  SceneObject* content = tw->createObject("Content", view);
  content->addComponent<RectTransform>()->sizeDelta = {200, 500};
  // Nothing here connects the button to the controller, which finds it under the view by itself.
  Button* button = tw->createObject("Toggle", view)->addComponent<Button>();
  ExpandController* e = view->addComponent<ExpandController>();
  e->speed = 2;  // half a second each way
  tw.step();

  button->click();
  tw.step(15);  // a quarter of a second: half way
  const Vec2 half = view->getComponent<RectTransform>()->sizeDelta;
  // The height goes from 100 to 500, so an even pace would give 300 here; the wide bounds leave
  // room for easing.
  EXPECT_GT(half.y, 150);
  EXPECT_LT(half.y, 450);
  tw.step(30);
  EXPECT_TRUE(e->isExpanded);
  EXPECT_EQ(view->getComponent<RectTransform>()->sizeDelta, Vec2(200, 500));
  button->click();
  tw.step(45);
  EXPECT_FALSE(e->isExpanded);
  // The folded size is the one the view had at the start, kept by the controller while it was
  // unfolded.
  EXPECT_EQ(view->getComponent<RectTransform>()->sizeDelta, Vec2(200, 100));
}

}  // namespace
}  // namespace tp
