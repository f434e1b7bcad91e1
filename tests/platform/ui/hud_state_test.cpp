// HUD state other modules drive: toasts from the device module, animated widget properties.
#include "platform/ui/toasts.h"
#include "ui_test_support.h"

#include "platform/anim/anim_properties.h"

namespace tp::test {
namespace {

TEST_F(UiTest, ToastsShowOneAfterAnotherAndFadeOnGameTime) {
  Toasts::show("Saved", 0.5f);
  Toasts::show("No connection", 1.0f);
  ASSERT_TRUE(Toasts::current());
  EXPECT_EQ(Toasts::current()->text, "Saved");
  EXPECT_EQ(Toasts::opacity(), 0);  // fades in from nothing
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_NEAR(Toasts::opacity(), 0.5f, 1e-3f);  // a tenth of a second into a fifth-second fade
  for (int i = 0; i < 7; ++i) frame();
  EXPECT_EQ(Toasts::opacity(), 1);
  for (int i = 0; i < 20; ++i) frame();  // a little past half a second in all
  ASSERT_TRUE(Toasts::current());
  EXPECT_EQ(Toasts::current()->text, "No connection");
  EXPECT_LT(Toasts::opacity(), 0.5f);  // the second one fades in afresh
  for (int i = 0; i < 61; ++i) frame();
  EXPECT_FALSE(Toasts::current());

  for (int i = 0; i < 20; ++i) Toasts::show("spam " + std::to_string(i));
  EXPECT_EQ(Toasts::queued().size(), Toasts::kMaxQueued);
  EXPECT_EQ(Toasts::current()->text, "spam 0");  // later ones are dropped while the queue is full
  EXPECT_EQ(Toasts::queued().back().text, "spam 7");
}

TEST_F(UiTest, TextTakesNumbersAndMethodsByName) {
  auto* t = world->createObject("Counter")->addComponent<Text>();
  t->setNumber(-12045);
  EXPECT_EQ(t->text, "-12045");
  EXPECT_TRUE(TypeRegistry::call(*t, "SetText", std::string("Lv 4")));
  EXPECT_EQ(t->text, "Lv 4");
}

TEST_F(UiTest, ClipTracksReachAlphaFillAndColour) {
  SceneObject* o = world->createObject("Bar");
  auto* img = o->addComponent<Image>();
  auto* group = o->addComponent<CanvasGroup>();
  auto* text = o->addComponent<Text>();
  auto set = [&](const char* name, Vec4 v) {
    const AnimBinding* b = AnimProperties::find(name);
    ASSERT_TRUE(b) << name;
    Anchored* target = b->resolve(*o);
    ASSERT_TRUE(target) << name;
    b->set(*target, v);
    EXPECT_EQ(b->get(*target), v) << name;
  };
  set("Image.fillAmount", {0.25f, 0, 0, 0});
  set("CanvasGroup.alpha", {0.5f, 0, 0, 0});
  set("Image.color", {1, 0.5f, 0, 1});
  set("Text.color", {0, 0, 1, 0.5f});
  EXPECT_EQ(img->fillAmount, 0.25f);
  EXPECT_EQ(group->alpha, 0.5f);
  EXPECT_EQ(img->color, (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(text->color, (Color{0, 0, 1, 0.5f}));
}

}  // namespace
}  // namespace tp::test
