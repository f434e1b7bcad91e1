// Where widgets land on screen: anchors, pivots, offsets, canvas scale and nesting.
#include <cmath>

#include <nlohmann/json.hpp>

#include "ui_test_support.h"

namespace tp::test {
namespace {

void expectRect(const UiRect& got, Vec2 min, Vec2 max, const std::string& what) {
  EXPECT_NEAR(got.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(got.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(got.max.x, max.x, 1e-3f) << what;
  EXPECT_NEAR(got.max.y, max.y, 1e-3f) << what;
}

struct LayoutCase {
  const char* name;
  Vec2 screen;
  float match;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Vec2 wantMin, wantMax;  ///< screen pixels
  CanvasScaling scaling = CanvasScaling::Fit;
};

// gtest prints the case by its name (not its bytes) in the test list and in failures
inline void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}
class RectLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, LandsOnScreenWhereAuthored) {
  const LayoutCase& c = GetParam();
  Input::setScreenSize(c.screen);
  SceneObject* cv = canvas();
  cv->getComponent<Canvas>()->scaling = c.scaling;
  cv->getComponent<Canvas>()->matchWidthOrHeight = c.match;
  auto* r = world->createObject("W", cv)->addComponent<RectTransform>();
  r->anchorMin = c.anchorMin;
  r->anchorMax = c.anchorMax;
  r->pivot = c.pivot;
  r->anchoredPosition = c.position;
  r->sizeDelta = c.sizeDelta;
  expectRect(r->screenRect(), c.wantMin, c.wantMax, c.name);
}

// The reference canvas is 1080x1920 units; at 540x960 one unit is half a pixel.
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayout,
    ::testing::Values(
        LayoutCase{"centre point, centre pivot",
                   {540, 960},
                   0,
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {200, 100},
                   {220, 455},
                   {320, 505}},
        LayoutCase{"same at full resolution",
                   {1080, 1920},
                   0,
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {200, 100},
                   {440, 910},
                   {640, 1010}},
        LayoutCase{"top-right corner, pivot top-right, inset",
                   {540, 960},
                   0,
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-20, -40},
                   {100, 100},
                   {480, 890},
                   {530, 940}},
        LayoutCase{"bottom-left pivot moves the rect up-right",
                   {540, 960},
                   0,
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {0, 0},
                   {100, 100},
                   {270, 480},
                   {320, 530}},
        LayoutCase{"stretch across with a shrink",
                   {540, 960},
                   0,
                   {0, 0},
                   {1, 0},
                   {.5f, 0},
                   {0, 0},
                   {-100, 200},
                   {25, 0},
                   {515, 100}},
        LayoutCase{
            "full stretch", {540, 960}, 0, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0}, {540, 960}},
        // A wider screen than the reference: matching width makes the canvas shorter in units,
        // matching height keeps 1920 units of height, and so does Fit (whatever the match says).
        LayoutCase{"landscape matched by width",
                   {1920, 1080},
                   0,
                   {.5f, 1},
                   {.5f, 1},
                   {.5f, 1},
                   {0, 0},
                   {100, 100},
                   {960 - 1920.f / 1080 * 50, 1080 - 1920.f / 1080 * 100},
                   {960 + 1920.f / 1080 * 50, 1080},
                   CanvasScaling::MatchWidthOrHeight},
        LayoutCase{"landscape matched by height",
                   {1920, 1080},
                   1,
                   {.5f, 1},
                   {.5f, 1},
                   {.5f, 1},
                   {0, 0},
                   {100, 100},
                   {960 - 1080.f / 1920 * 50, 1080 - 1080.f / 1920 * 100},
                   {960 + 1080.f / 1920 * 50, 1080},
                   CanvasScaling::MatchWidthOrHeight},
        LayoutCase{"landscape window fits the reference height",
                   {900, 600},
                   0,
                   {.5f, 1},
                   {.5f, 1},
                   {.5f, 1},
                   {0, 0},
                   {100, 100},
                   {450 - 600.f / 1920 * 50, 600 - 600.f / 1920 * 100},
                   {450 + 600.f / 1920 * 50, 600}},
        LayoutCase{"tall narrow phone fits the reference width",
                   {1080, 2400},
                   1,
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {200, 100},
                   {440, 1150},
                   {640, 1250}}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The HUD in a landscape window: a top bar and a bottom panel as the game authors them (1080x1920
// reference). Scaled by width they would overlap; the default Fit keeps them apart and on screen.
TEST_F(UiTest, LandscapeWindowKeepsTheWholeHudOnScreen) {
  Input::setScreenSize({900, 600});
  SceneObject* cv = canvas();
  auto* top = world->createObject("TopBar", cv)->addComponent<RectTransform>();
  top->anchorMin = {0, 1};
  top->anchorMax = {1, 1};
  top->pivot = {0.5f, 1};
  top->anchoredPosition = {0, -30};
  top->sizeDelta = {-40, 140};
  auto* bottom = world->createObject("BottomPanel", cv)->addComponent<RectTransform>();
  bottom->anchorMin = {0, 0};
  bottom->anchorMax = {1, 0};
  bottom->pivot = {0.5f, 0};
  bottom->anchoredPosition = {0, 40};
  bottom->sizeDelta = {-50, 290};
  auto* middle = world->createObject("Timer", cv)->addComponent<RectTransform>();
  middle->anchorMin = middle->anchorMax = {1, 0.5f};
  middle->pivot = {1, 0.5f};
  middle->sizeDelta = {150, 1500};  // a reference-tall column must still fit

  const UiRect t = top->screenRect(), b = bottom->screenRect(), m = middle->screenRect();
  EXPECT_NEAR(cv->getComponent<Canvas>()->scaleFactor(), 600.0f / 1920, 1e-6f);
  EXPECT_GT(t.min.y, b.max.y);  // the bar stays above the panel
  EXPECT_LE(t.max.y, 600.0f);
  EXPECT_GE(b.min.y, 0.0f);
  EXPECT_NEAR(t.max.y - t.min.y, 140 * 600.0f / 1920, 1e-3f);
  EXPECT_GE(m.min.y, 0.0f);
  EXPECT_LE(m.max.y, 600.0f);

  // scaled by width the column would stand twice the window's height
  cv->getComponent<Canvas>()->scaling = CanvasScaling::MatchWidthOrHeight;
  EXPECT_GT(middle->screenRect().max.y - middle->screenRect().min.y, 1000.0f);
}

// A corner panel, a child stretched inside it with 10-unit insets, and a small widget in the
// child's bottom-left corner: each rect is laid out inside the one above.
class NestedRects : public UiTest {
 protected:
  void SetUp() override {
    SceneObject* cv = canvas();
    panel = world->createObject("Panel", cv)->addComponent<RectTransform>();
    panel->anchorMin = panel->anchorMax = panel->pivot = Vec2(1);
    panel->anchoredPosition = {-20, -20};
    panel->sizeDelta = {400, 300};
    inner = world->createObject("Inner", &panel->object())->addComponent<RectTransform>();
    inner->stretch(Vec2(10), Vec2(10));
    leaf = world->createObject("Leaf", &inner->object())->addComponent<RectTransform>();
    leaf->anchorMin = leaf->anchorMax = leaf->pivot = Vec2(0);
    leaf->anchoredPosition = {5, 5};
    leaf->sizeDelta = {50, 50};
  }
  RectTransform *panel = nullptr, *inner = nullptr, *leaf = nullptr;
};

TEST_F(NestedRects, ChildrenLayOutInsideTheirParents) {
  expectRect(panel->screenRect(), {330, 800}, {530, 950}, "panel");
  expectRect(inner->screenRect(), {335, 805}, {525, 945}, "inner");
  expectRect(leaf->screenRect(), {337.5f, 807.5f}, {362.5f, 832.5f}, "leaf");
  EXPECT_NEAR(inner->offsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(inner->offsetMax().y, -10, 1e-4f);
}

TEST_F(NestedRects, ParentScaleAndTurnCarryTheChildren) {
  panel->object().setLocalScale({2, 2, 1});  // about the panel's top-right pivot
  expectRect(leaf->screenRect(), {145, 665}, {195, 715}, "scaled leaf");
  EXPECT_TRUE(leaf->containsScreenPoint({150, 670}));
  EXPECT_FALSE(leaf->containsScreenPoint({340, 810}));  // where it was before scaling

  panel->object().setLocalScale({1, 1, 1});
  panel->object().setLocalEulerAngles({0, 0, 90});  // a quarter turn anticlockwise about the pivot
  expectRect(leaf->screenRect(), {647.5f, 757.5f}, {672.5f, 782.5f}, "turned leaf");
}

TEST_F(NestedRects, EdgeOffsetsWriteThroughToPositionAndSize) {
  RectTransform* r = leaf;
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 0};
  r->pivot = {0.25f, 0};
  r->setOffsetMin({12, 4});
  r->setOffsetMax({-8, 40});
  EXPECT_NEAR(r->offsetMin().x, 12, 1e-4f);
  EXPECT_NEAR(r->offsetMin().y, 4, 1e-4f);
  EXPECT_NEAR(r->offsetMax().x, -8, 1e-4f);
  EXPECT_NEAR(r->offsetMax().y, 40, 1e-4f);
  const UiRect in = inner->rect(), got = r->rect();
  EXPECT_NEAR(got.min.x - in.min.x, 12, 1e-3f);
  EXPECT_NEAR(in.max.x - got.max.x, 8, 1e-3f);
  EXPECT_NEAR(got.size().y, 36, 1e-3f);
}

// A board authored with edge offsets and switched off at load keeps them until it first shows
// (its onCreate); settling them early gives the rectangle it will show with, and the first
// showing applies them no second time.
TEST_F(UiTest, AuthoredEdgesOfAWidgetSwitchedOffAtLoadSettleOnce) {
  nlohmann::json label = {{"name", "Label"},
                          {"components", nlohmann::json::array({nlohmann::json{{"type", "RectTransform"},
                                                                               {"anchorMin", {0, 0}},
                                                                               {"anchorMax", {1, 1}},
                                                                               {"offsetMin", {58, 4}},
                                                                               {"offsetMax", {-6, -4}}}})}};
  nlohmann::json board = {
      {"active", false},
      {"components",
       nlohmann::json::array({nlohmann::json{{"type", "RectTransform"}, {"sizeDelta", {150, 60}}}})},
      {"children", nlohmann::json::array({label})}};
  world->assets().addTemplate("EdgeBoard", std::move(board));
  SceneObject* b = world->instantiate("EdgeBoard", canvas());
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->childCount(), 1u);
  auto* r = b->child(0)->getComponent<RectTransform>();
  ASSERT_NE(r, nullptr);
  ASSERT_FALSE(r->object().activeInHierarchy());
  EXPECT_NEAR(r->rect().size().x, 250, 1e-3f) << "before it shows: the default size over the stretch";

  r->settleAuthoredEdges();
  const UiRect settled = r->rect();
  EXPECT_NEAR(settled.size().x, 86, 1e-3f);
  EXPECT_NEAR(settled.size().y, 52, 1e-3f);
  r->settleAuthoredEdges();
  b->setActive(true);  // onCreate: the edges are settled already
  world->frame(1.0f / 60);
  EXPECT_NEAR(r->rect().min.x, settled.min.x, 1e-3f);
  EXPECT_NEAR(r->rect().size().x, 86, 1e-3f);
  EXPECT_NEAR(r->rect().size().y, 52, 1e-3f);
}

}  // namespace
}  // namespace tp::test
