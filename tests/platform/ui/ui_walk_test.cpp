// When the UI system walks the widget tree: a frame without a touch walks nothing (layout groups
// still follow their children), and a touch always hit-tests the widgets as they are now, however
// they were shown, hidden or moved since the last frame.
#include "ui_test_support.h"

namespace tp::test {
namespace {

class UiWalk : public UiTest {
 protected:
  void SetUp() override {
    root = canvas();
    b = button(root, "B", {540, 960}, {200, 100});  // screen centre (270, 480) at half scale
    b->OnClick.add(this, [this] { ++clicks; });
  }
  SceneObject* root = nullptr;
  Button* b = nullptr;
  int clicks = 0;
};

TEST_F(UiWalk, FramesWithoutATouchWalkNothing) {
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_TRUE(ui->items().empty());
  input->down({270, 480});
  frame();
  EXPECT_FALSE(ui->items().empty());  // the press hit-tested the tree
  EXPECT_TRUE(b->pressed());
}

TEST_F(UiWalk, AButtonShownAfterAFrameTakesTheNextPress) {
  b->object().setActive(false);
  tap({270, 480});
  EXPECT_EQ(clicks, 0);
  b->object().setActive(true);
  input->down({270, 480});
  frame();
  EXPECT_TRUE(b->pressed());
  input->up();
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiWalk, AButtonMovedAfterAFrameIsPressedWhereItIsNow) {
  tap({270, 480});
  ASSERT_EQ(clicks, 1);
  b->object().getComponent<RectTransform>()->anchoredPosition = {200, 400};  // now centred at (100, 200)
  tap({270, 480});
  EXPECT_EQ(clicks, 1);
  tap({100, 200});
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiWalk, AButtonMadeInteractableOrHiddenBetweenTouchesIsSeenAtOnce) {
  b->interactable = false;
  tap({270, 480});
  EXPECT_EQ(clicks, 0);
  b->interactable = true;
  tap({270, 480});
  EXPECT_EQ(clicks, 1);
  b->object().setActive(false);
  tap({270, 480});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiWalk, LayoutGroupsFollowTheirChildrenWithoutATouch) {
  RectTransform* row = rect(root, "Row", {540, 500}, {600, 100});
  auto* group = row->object().addComponent<HorizontalLayoutGroup>();
  group->childAlignment = Alignment::MiddleLeft;
  RectTransform* first = rect(&row->object(), "First", {0, 0}, {100, 50});
  RectTransform* second = rect(&row->object(), "Second", {0, 0}, {100, 50});
  frame();
  EXPECT_NEAR(second->rect().min.x, 340, 1e-3f);  // the row's left edge is at 240
  first->object().setActive(false);               // the row closes up on the next frame, with no touch at all
  frame();
  EXPECT_NEAR(second->rect().min.x, 240, 1e-3f);
  EXPECT_TRUE(ui->items().empty());
}

}  // namespace
}  // namespace tp::test
