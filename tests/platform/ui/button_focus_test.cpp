// ButtonFocus: the keys step through the buttons a finger could press now, in tree order and
// wrapping; hidden, locked or faded ones are passed over; a focus that goes away falls back to the
// first button left; Enter clicks the focused one.

#include <string>
#include <vector>

#include "platform/ui/button_focus.h"
#include "ui_test_support.h"

namespace tp::test {
namespace {

class Focus : public UiTest {
 public:  // the case table reaches in
  Focus() { build(); }
  // A fresh panel of five buttons A-E in a column, each one's clicks recorded by name.
  void build() {
    root = canvas();
    buttons.clear();
    focus.clear();
    for (int i = 0; i < 5; ++i) {
      const std::string name(1, static_cast<char>('A' + i));
      Button* b = button(root, name, {270, 800.0f - 120 * i}, {200, 100});
      b->OnClick.add(this, [this, name] { clicks += name; });
      buttons.push_back(b);
    }
  }
  std::string focusedName() {
    Button* b = focus.current(*root);
    return b ? b->object().name() : "-";
  }
  std::string walk(int step, int times) {
    std::string seen;
    for (int i = 0; i < times; ++i) {
      Button* b = focus.move(*root, step);
      seen += b ? b->object().name() : "-";
    }
    return seen;
  }

  SceneObject* root = nullptr;
  std::vector<Button*> buttons;
  ButtonFocus focus;
  std::string clicks;
};

TEST_F(Focus, StepsThroughTheButtonsInTreeOrderAndWrapsBothWays) {
  EXPECT_EQ(focusedName(), "A") << "the focus starts on the first button";
  EXPECT_EQ(walk(1, 6), "BCDEAB");
  EXPECT_EQ(walk(-1, 3), "AED");
  EXPECT_EQ(walk(7, 1), "A") << "a long step wraps as often as it needs";
}

TEST_F(Focus, PassesOverWhatAFingerCouldNotPress) {
  struct Case {
    const char* what;
    void (*apply)(Focus&);
  };
  const Case cases[] = {
      {"hidden", [](Focus& f) { f.buttons[1]->object().setActive(false); }},
      {"parent hidden",
       [](Focus& f) {
         SceneObject* holder = f.world->createObject("Holder", f.root);
         holder->addComponent<RectTransform>();
         f.buttons[1]->object().setParent(holder, true);
         holder->setActive(false);
       }},
      {"not interactable", [](Focus& f) { f.buttons[1]->interactable = false; }},
      {"disabled", [](Focus& f) { f.buttons[1]->setEnabled(false); }},
      {"locked group",
       [](Focus& f) { f.buttons[1]->object().addComponent<CanvasGroup>()->interactable = false; }},
      {"faded group", [](Focus& f) { f.buttons[1]->object().addComponent<CanvasGroup>()->alpha = 0; }},
      {"group letting presses through",
       [](Focus& f) { f.buttons[1]->object().addComponent<CanvasGroup>()->blocksRaycasts = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build();
    c.apply(*this);
    EXPECT_EQ(walk(1, 4), "CDEA");
  }
}

TEST_F(Focus, AFocusThatGoesAwayFallsBackToTheFirstButtonLeft) {
  walk(1, 2);
  EXPECT_EQ(focusedName(), "C");
  buttons[2]->object().setActive(false);
  EXPECT_EQ(focusedName(), "A");
  buttons[0]->interactable = false;
  EXPECT_EQ(focusedName(), "B") << "the next call finds the focus on a locked button and moves it";
  for (Button* b : buttons) b->object().setActive(false);
  EXPECT_EQ(focusedName(), "-");
  EXPECT_EQ(focus.move(*root, 1), nullptr);
  EXPECT_FALSE(focus.confirm(*root)) << "nothing to press";
  EXPECT_EQ(clicks, "");
}

TEST_F(Focus, EnterClicksTheFocusedButtonAsATapWould) {
  int authored = 0;
  buttons[3]->OnClick.add(this, [&] { ++authored; });
  walk(1, 3);
  EXPECT_TRUE(focus.confirm(*root));
  EXPECT_TRUE(focus.confirm(*root));
  EXPECT_EQ(clicks, "DD");
  EXPECT_EQ(authored, 2);

  // a second panel: asking about it moves the focus there, and back again to the first button
  SceneObject* other = canvas(1, "Other");
  Button* x = button(other, "X", {270, 480}, {200, 100});
  EXPECT_EQ(focus.current(*other), x);
  EXPECT_EQ(focusedName(), "A");
  EXPECT_TRUE(focus.any(*other));
  EXPECT_EQ(focusedName(), "A") << "asking whether a panel has buttons leaves the focus alone";
}

}  // namespace
}  // namespace tp::test
