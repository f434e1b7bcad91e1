// Who gets a press: the topmost element that takes presses, and a press stays with what it began on.
#include <functional>

#include "platform/render/camera.h"
#include "platform/render/render_module.h"
#include "support/probe.h"
#include "ui_test_support.h"

namespace tp::test {
namespace {

// The HUD used below, at 540x960 (half scale): a full-screen touch area, button A centred at
// pixel (270, 480) and button B overlapping A's right half, 100x100 pixels each; B is the later
// sibling, so it lies on top. A popup canvas can be added above.
class Routing : public UiTest {
 public:  // the case tables reach in
  void SetUp() override {
    hud = canvas(0, "Hud");
    touch = touchArea(hud);
    a = button(hud, "A", {540, 960}, {200, 200});
    b = button(hud, "B", {640, 960}, {200, 200});
    a->OnClick.add(this, [this] { ++clicksA; });
    b->OnClick.add(this, [this] { ++clicksB; });
    touch->OnPointerDown.add(this, [this](Vec2) { ++downs; });
    touch->OnDrag.add(this, [this](Vec2 p) { drags.push_back(p); });
    touch->OnPointerUp.add(this, [this](Vec2) { ++ups; });
    frame();
  }
  std::string hitAt(Vec2 px) {
    SceneObject* o = ui->raycast(px);
    return o ? o->name() : "none";
  }

  SceneObject* hud = nullptr;
  TouchArea* touch = nullptr;
  Button *a = nullptr, *b = nullptr;
  int clicksA = 0, clicksB = 0, downs = 0, ups = 0;
  std::vector<Vec2> drags;
};

struct HitCase {
  const char* name;
  std::function<void(Routing&)> setup;
  Vec2 at;
  const char* want;
};

// gtest prints the case by its name (not its bytes) in the test list and in failures
inline void PrintTo(const HitCase& c, std::ostream* os) {
  *os << c.name;
}
class HitTable : public Routing, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTable, TopmostElementThatTakesPressesWins) {
  GetParam().setup(*this);
  EXPECT_EQ(hitAt(GetParam().at), GetParam().want) << GetParam().name;
}

void nothing(Routing&) {}
CanvasGroup* groupOn(Button* btn) {
  return btn->object().addComponent<CanvasGroup>();
}

INSTANTIATE_TEST_SUITE_P(
    Table, HitTable,
    ::testing::Values(
        HitCase{"OnlyA", nothing, {240, 480}, "A"},
        HitCase{"OverlapTakesLaterSibling", nothing, {300, 480}, "B"},
        HitCase{"EmptySpotIsTheTouchArea", nothing, {100, 100}, "Touch"},
        HitCase{
            "SiblingOrderDecides", [](Routing& r) { r.b->object().setAsFirstSibling(); }, {300, 480}, "A"},
        HitCase{"InactiveTakesNothing", [](Routing& r) { r.b->object().setActive(false); }, {300, 480}, "A"},
        HitCase{"NoBlockingPassesThrough",
                [](Routing& r) { groupOn(r.b)->blocksRaycasts = false; },
                {300, 480},
                "A"},
        HitCase{"InvisiblePassesThrough", [](Routing& r) { groupOn(r.b)->alpha = 0; }, {300, 480}, "A"},
        HitCase{"NotInteractableStillBlocks",
                [](Routing& r) { groupOn(r.b)->interactable = false; },
                {300, 480},
                "B"},
        HitCase{"ImageWithoutRaycastOnButtonStillHits",
                [](Routing& r) { r.b->getComponent<Image>()->raycastTarget = false; },
                {300, 480},
                "B"},
        HitCase{"HigherCanvasOnTop",
                [](Routing& r) {
                  SceneObject* popup = r.canvas(5, "Popup");
                  r.rect(popup, "Sheet", {540, 960}, {400, 400})->object().addComponent<Image>();
                },
                {240, 480},
                "Sheet"},
        HitCase{"LowerCanvasBelow",
                [](Routing& r) {
                  SceneObject* back = r.canvas(-5, "Back");
                  r.rect(back, "Sheet", {540, 960}, {400, 400})->object().addComponent<Image>();
                },
                {240, 480},
                "A"},
        HitCase{"NestedCanvasOverridesSorting",
                [](Routing& r) {
                  // A child of A drawn in its own layer above later siblings.
                  RectTransform* badge = r.rect(&r.a->object(), "Badge", {150, 100}, {100, 100});
                  badge->object().addComponent<Image>();
                  auto* c = badge->object().addComponent<Canvas>();
                  c->overrideSorting = true;
                  c->sortingOrder = 1;
                },
                {300, 480},
                "Badge"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Gesture {
  const char* name;
  Vec2 down;
  std::vector<Vec2> moves;  ///< one frame each, while held
  int clicksA, clicksB, touchDowns, touchUps;
};

// gtest prints the case by its name (not its bytes) in the test list and in failures
inline void PrintTo(const Gesture& c, std::ostream* os) {
  *os << c.name;
}
class Gestures : public Routing, public ::testing::WithParamInterface<Gesture> {};

TEST_P(Gestures, PressesStayWithWhatTheyBeganOn) {
  const Gesture& g = GetParam();
  input->down(g.down);
  frame();
  for (Vec2 m : g.moves) {
    input->move(m);
    frame();
  }
  input->up();
  frame();
  EXPECT_EQ(clicksA, g.clicksA);
  EXPECT_EQ(clicksB, g.clicksB);
  EXPECT_EQ(downs, g.touchDowns);
  EXPECT_EQ(ups, g.touchUps);
  EXPECT_FALSE(ui->pointerCaptured());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Gestures,
    ::testing::Values(
        Gesture{"TapOnAClicksAOnly", {240, 480}, {}, 1, 0, 0, 0},
        Gesture{"TapOnOverlapClicksTopmost", {300, 480}, {}, 0, 1, 0, 0},
        Gesture{"ReleaseOnAnotherButtonClicksNothing", {240, 480}, {{330, 480}}, 0, 0, 0, 0},
        Gesture{"ReleaseOffTheButtonClicksNothing", {240, 480}, {{100, 100}}, 0, 0, 0, 0},
        Gesture{"LeavingAndComingBackStillClicks", {240, 480}, {{100, 100}, {240, 470}}, 1, 0, 0, 0},
        Gesture{"TouchAreaDragOverButtonsKeepsTheTouch", {100, 100}, {{240, 480}, {300, 480}}, 0, 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routing, TouchAreaSeesTheWholeDragInScreenPixels) {
  Vec2 downAt{0}, upAt{0};
  touch->OnPointerDown.add(this, [&](Vec2 p) { downAt = p; });
  touch->OnPointerUp.add(this, [&](Vec2 p) { upAt = p; });
  input->down({100, 100});
  frame();
  EXPECT_TRUE(touch->held());
  EXPECT_EQ(ui->pressOwner(), touch);
  input->move({150, 120});
  frame();
  frame();                  // no movement: no drag
  input->move({260, 470});  // over button A: still the touch area's
  frame();
  EXPECT_FALSE(a->pressed());
  input->up();
  frame();
  EXPECT_EQ(downAt, Vec2(100, 100));
  EXPECT_EQ(drags, (std::vector<Vec2>{{150, 120}, {260, 470}}));
  EXPECT_EQ(upAt, Vec2(260, 470));
  EXPECT_FALSE(touch->held());
}

TEST_F(Routing, ButtonShowsPressedOnlyWhileTheFingerIsOnIt) {
  input->down({240, 480});
  frame();
  EXPECT_TRUE(a->pressed());
  input->move({100, 100});
  frame();
  EXPECT_FALSE(a->pressed());
  input->move({240, 480});
  frame();
  EXPECT_TRUE(a->pressed());
  a->object().setActive(false);  // hidden mid-press: the press is dropped, never clicks later
  frame();
  a->object().setActive(true);
  input->up();
  frame();
  EXPECT_EQ(clicksA, 0);
  EXPECT_FALSE(a->pressed());
}

TEST_F(Routing, NonInteractableButtonsSwallowPressesWithoutClicking) {
  a->interactable = false;
  tap({240, 480});
  EXPECT_EQ(clicksA, 0);
  EXPECT_EQ(downs, 0);  // the press did not fall through to the touch area either
  a->interactable = true;
  tap({240, 480});
  EXPECT_EQ(clicksA, 1);
}

TEST_F(Routing, TextOnAButtonLetsThePressThroughToIt) {
  RectTransform* label = rect(&a->object(), "Label", {100, 100}, {200, 200});
  label->object().addComponent<Text>()->text = "Buy";
  tap({240, 480});
  EXPECT_EQ(clicksA, 1);
}

// ---- authored bindings ----

class SceneClicks : public UiTest {
 protected:
  void SetUp() override {
    registerProbes();
    probeLog().clear();
    std::string error;
    ASSERT_TRUE(world->loadSceneFile(TP_FIXTURES_DIR "/ui/click.json", &error)) << error;
    frame();
    probeLog().clear();
  }
};

TEST_F(SceneClicks, ClickRunsTheAuthoredCallsInOrder) {
  tap({270, 480});  // the Buy button in the middle of the screen
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"shop.Count3", "shop.Ping", "shop.Count2"}));
}

TEST_F(SceneClicks, TouchAreaBindingsRunOnPressAndRelease) {
  tap({50, 50});
  EXPECT_EQ(probeLog(), (std::vector<std::string>{"stick.Count1", "stick.Count0"}));
}

TEST_F(SceneClicks, AuthoredEdgeOffsetsStretchThePanel) {
  const auto* panel = world->findObject("Panel")->getComponent<RectTransform>();
  const UiRect r = panel->screenRect();
  EXPECT_NEAR(r.min.x, 20, 1e-3f);  // 40 units in at half scale
  EXPECT_NEAR(r.max.x, 520, 1e-3f);
  EXPECT_NEAR(r.min.y, 384, 1e-3f);  // 40% and 60% of 960
  EXPECT_NEAR(r.max.y, 576, 1e-3f);
}

// ---- conversions ----

TEST_F(Routing, WorldPointAtTheScreenCentreIsTheCanvasCentre) {
  // A camera 10 m back looking down +Z with a 60 degree vertical view.
  ui->setWorldToScreen([](const Vec3& p) -> std::optional<ScreenPoint> {
    const float depth = p.z + 10;
    if (depth <= 0) return std::nullopt;
    const float f = 960 * 0.5f / std::tan(glm::radians(30.0f));
    return ScreenPoint{Vec2(270, 480) + Vec2(p.x, p.y) * (f / depth), f / depth};
  });
  const Canvas& c = *hud->getComponent<Canvas>();
  const auto centre = ui->worldToCanvasPoint(c, {0, 0, 5});
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, c.size().x / 2, 1e-3f);
  EXPECT_NEAR(centre->y, c.size().y / 2, 1e-3f);
  EXPECT_NEAR(c.size().x, 1080, 1e-3f);
  EXPECT_FALSE(ui->worldToCanvasPoint(c, {0, 0, -20}));  // behind the camera
  const auto back = ui->canvasToScreen(c, *ui->screenToCanvas(c, {33, 44}));
  EXPECT_NEAR(back->x, 33, 1e-4f);
  EXPECT_NEAR(back->y, 44, 1e-4f);

  // A world canvas board over a spot 5 m ahead, 2x1 m: it faces the camera at its projected
  // size and takes presses there, above nothing else on screen.
  SceneObject* board = world->createObject("Board");
  board->setPosition({0, 0, 5});
  auto* wc = board->addComponent<Canvas>();
  wc->mode = CanvasMode::World;
  wc->worldSize = {2, 1};
  RectTransform* price = rect(board, "Price", {100, 50}, {200, 100});
  price->object().addComponent<Image>();
  const float ppm = 960 * 0.5f / std::tan(glm::radians(30.0f)) / 15;
  EXPECT_EQ(hitAt({270 + 0.9f * ppm, 480}), "B");  // screen canvases lie over world ones
  for (SceneObject* o : {&a->object(), &b->object(), &touch->object()}) o->setActive(false);
  EXPECT_EQ(hitAt({270 + 0.9f * ppm, 480}), "Price");
  EXPECT_EQ(hitAt({270 + 1.1f * ppm, 480}), "none");
  EXPECT_EQ(hitAt({270, 480 + 0.45f * ppm}), "Price");
  EXPECT_EQ(hitAt({270, 480 + 0.55f * ppm}), "none");
}

TEST_F(Routing, MainCameraProjectsOntoTheCanvasWithoutAHook) {
  registerRenderTypes(TypeRegistry::global());
  SceneObject* eye = world->createObject("Eye");
  eye->setPosition({3, 8, -6});
  eye->lookAt({1, 0, 2});
  eye->addComponent<Camera>();
  const Canvas& c = *hud->getComponent<Canvas>();
  const auto centre = ui->worldToCanvasPoint(c, {1, 0, 2});  // the point the camera looks at
  ASSERT_TRUE(centre);
  EXPECT_NEAR(centre->x, c.size().x / 2, 0.05f);
  EXPECT_NEAR(centre->y, c.size().y / 2, 0.05f);
  EXPECT_FALSE(ui->worldToScreen({3, 8, -20}));  // behind it
}

}  // namespace
}  // namespace tp::test
