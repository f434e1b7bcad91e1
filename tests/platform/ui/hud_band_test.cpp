// Boards in the world marked clearOfHud are drawn just below a HUD band they would run under
// (a price label never hides behind the load pill), and only then: a board beside the band, an
// unmarked board and a board under a faded band stay where the camera puts them.

#include <optional>

#include "platform/ui/hud_band.h"
#include "ui_test_support.h"

namespace tp::test {
namespace {

class Bands : public UiTest {
 public:  // the case table reaches in
  // The camera looks straight on: a world point (x, y) lands at pixel (x, y), one metre is 100 px.
  Bands() {
    ui->setWorldToScreen([](const Vec3& p) -> std::optional<ScreenPoint> {
      return ScreenPoint{Vec2(p.x, p.y), 100};
    });
    // a band across the middle of the portrait screen's top: pixels x 170-370, y 760-810
    SceneObject* hud = canvas(0, "HUD");
    band = rect(hud, "Load", {540, 1570}, {400, 100});
    band->object().addComponent<Image>();
    band->object().addComponent<HudBand>();
  }
  /// A 2 m x 0.5 m board (200 x 50 px) centred on world point `at`.
  Canvas* board(Vec2 at, bool clear) {
    SceneObject* o = world->createObject("Board");
    o->setPosition({at.x, at.y, 0});
    auto* c = o->addComponent<Canvas>();
    c->mode = CanvasMode::World;
    c->worldSize = {2, 0.5f};
    c->clearOfHud = clear;
    return c;
  }
  /// Where the board's bottom-left corner is drawn, in pixels.
  Vec2 drawnAt(const Canvas* c) {
    ui->layout();
    for (const auto& m : ui->canvasMaps())
      if (m.canvas == c) return m.origin;
    ADD_FAILURE() << "board not drawn";
    return Vec2(0);
  }
  RectTransform* band = nullptr;
};

TEST_F(Bands, AMarkedBoardUnderABandIsDrawnJustBelowIt) {
  struct Case {
    const char* what;
    Vec2 at;
    bool clear;
    float drawnBottom;  // pixels
  };
  const Case cases[] = {
      {"under the band", {270, 790}, true, 760 - 50},
      {"just touching its bottom", {270, 740}, true, 760 - 50},
      {"clear below it", {270, 700}, true, 675},
      {"beside it", {520, 790}, true, 765},
      {"not marked", {270, 790}, false, 765},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas* b = board(c.at, c.clear);
    const Vec2 at = drawnAt(b);
    EXPECT_FLOAT_EQ(at.y, c.drawnBottom);
    EXPECT_FLOAT_EQ(at.x, c.at.x - 100) << "only ever moved down";
    b->object().setActive(false);
  }
}

TEST_F(Bands, AFadedBandCoversNothingAndAShownOneAgainDoes) {
  Canvas* b = board({270, 790}, true);
  auto* fade = band->object().addComponent<CanvasGroup>();
  fade->alpha = 0;
  EXPECT_FLOAT_EQ(drawnAt(b).y, 765) << "a folded pill: the board stays in its place";
  fade->alpha = 1;
  EXPECT_FLOAT_EQ(drawnAt(b).y, 710);
  band->object().setActive(false);
  EXPECT_FLOAT_EQ(drawnAt(b).y, 765) << "back in its place once the band is gone";
}

TEST_F(Bands, ABoardIsDroppedBelowEveryBandItWouldMeetOnTheWay) {
  // a second band right under the first: the board must clear both
  RectTransform* second = rect(band->object().parent(), "Fish", {540, 1450}, {400, 100});
  second->object().addComponent<HudBand>();
  Canvas* b = board({270, 790}, true);
  EXPECT_FLOAT_EQ(drawnAt(b).y, 700 - 50) << "below the second band (pixels 700-750)";
}

}  // namespace
}  // namespace tp::test
