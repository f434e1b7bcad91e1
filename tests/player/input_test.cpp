// The touch joystick: the order of touch, hold and drag callbacks, the flick impulse, the strength,
// the base following the finger, and presses on buttons staying away from the joystick.
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/touch_area.h"
#include "player/input_manager.h"
#include "player/joy_pad.h"
#include "player_fixture.h"

namespace tp::test {
namespace {

// The HUD at 540x960 (canvas scale 0.5): a full-screen touch area bound to the manager, a button in
// the top-left corner, and the joystick resting at pixel (270, 192): a 150 px base and a 50 px knob,
// so the knob may leave the centre by 50 px. The drag threshold is 27 px, the hold 0.5 s.
class Joystick : public PlayerTest {
 public:  // the case tables reach in
  void SetUp() override {
    SceneObject* hud = w().createObject("Hud");
    hud->addComponent<Canvas>();
    SceneObject* area = w().createObject("Touch", hud);
    area->addComponent<RectTransform>()->stretch();
    auto* touch = area->addComponent<TouchArea>();

    SceneObject* button = w().createObject("Button", hud);
    auto* br = button->addComponent<RectTransform>();
    br->anchorMin = br->anchorMax = Vec2(0, 1);
    br->anchoredPosition = {100, -100};
    br->sizeDelta = {200, 200};
    button->addComponent<Image>();
    button->addComponent<Button>();

    SceneObject* io = w().createObject("Input", hud);
    SceneObject* base = w().createObject("Base", io);
    auto* rt = base->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = Vec2(0.5f, 0.2f);
    rt->sizeDelta = {300, 300};
    SceneObject* knob = w().createObject("Knob", base);
    auto* kr = knob->addComponent<RectTransform>();
    kr->sizeDelta = {100, 100};
    pad = base->addComponent<JoyPad>();
    pad->Handle = kr;
    pad->HandleFollowSpeed = 1e6f;  // the knob keeps up with the finger in one frame
    pad->onCreate();                // measure the range again now that the knob is known
    im = io->addComponent<InputManager>();
    im->DragMinDelta = (27.0f / 540) * (27.0f / 540);
    im->HoldInputTimeLimit = 0.5f;
    touch->onPointerDown.push_back(call(im, "TouchDown"));
    touch->onPointerUp.push_back(call(im, "TouchUp"));

    im->OnDrag.add(this, [this](bool on) { log.push_back(on ? "touch" : "release"); });
    im->OnHold.add(this, [this](bool on) { log.push_back(on ? "hold" : "unhold"); });
    im->Drag.add(this, [this](Vec3 d, float s) {
      log.push_back("drag");
      dirs.push_back(d);
      strengths.push_back(s);
    });
    step();
  }
  static UiCall call(Component* target, const char* method) {
    UiCall c;
    c.target = target;
    c.method = method;
    return c;
  }
  void down(Vec2 p, int frames = 1) {
    input->down(p);
    step(frames);
  }
  void move(Vec2 p, int frames = 1) {
    input->move(p);
    step(frames);
  }
  void up() {
    input->up();
    step();
  }
  /// Only the first entry of each run of equal ones: "drag drag drag" reads "drag".
  std::vector<std::string> runs() const {
    std::vector<std::string> out;
    for (auto& s : log)
      if (out.empty() || out.back() != s) out.push_back(s);
    return out;
  }

  InputManager* im = nullptr;
  JoyPad* pad = nullptr;
  std::vector<std::string> log;
  std::vector<Vec3> dirs;
  std::vector<float> strengths;
};

using Names = std::vector<std::string>;

TEST_F(Joystick, RangeComesFromTheBaseAndKnobSizes) {
  EXPECT_FLOAT_EQ(pad->HandleRange, 50);
  EXPECT_FLOAT_EQ(im->HandleRange, (50.0f / 540) * (50.0f / 540));
  EXPECT_NEAR(pad->Pos().x, 270, 1e-3);
  EXPECT_NEAR(pad->Pos().y, 192, 1e-3);
}

struct OrderCase {
  const char* name;
  std::function<void(Joystick&)> gesture;
  Names want;  // runs of callbacks
};

class HoldAndDrag : public Joystick, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(HoldAndDrag, CallbacksComeInOrder) {
  GetParam().gesture(*this);
  EXPECT_EQ(runs(), GetParam().want) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Touch, HoldAndDrag,
    ::testing::Values(OrderCase{"held still past the limit, then dragged",
                                [](Joystick& j) {
                                  j.down({300, 300}, 40);
                                  j.move({380, 300}, 3);
                                  j.up();
                                },
                                {"touch", "hold", "unhold", "drag", "release"}},
                      OrderCase{"dragged before the limit: the hold ends at drag start though it never began",
                                [](Joystick& j) {
                                  j.down({300, 300}, 5);
                                  j.move({380, 300}, 3);
                                  j.up();
                                },
                                {"touch", "unhold", "drag", "release"}},
                      OrderCase{"held and released without moving",
                                [](Joystick& j) {
                                  j.down({300, 300}, 40);
                                  j.up();
                                },
                                {"touch", "hold", "release", "unhold"}},
                      OrderCase{"a tap",
                                [](Joystick& j) {
                                  j.down({300, 300});
                                  j.up();
                                },
                                {"touch", "release"}},
                      OrderCase{"a press on a button never reaches the joystick",
                                [](Joystick& j) {
                                  j.down({50, 910}, 40);
                                  j.move({200, 700}, 3);
                                  j.up();
                                },
                                {}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(Joystick, HoldFiresOnceWhenTheLimitIsReached) {
  down({300, 300}, 24);  // 0.48 s
  EXPECT_EQ(log, Names{"touch"});
  step(2);  // reaches 0.5 s
  step(20);
  EXPECT_EQ(log, (Names{"touch", "hold"}));
}

struct FlickCase {
  float pixels;  // how far the finger moved before letting go
  int drags;
};

class Flick : public Joystick, public ::testing::WithParamInterface<FlickCase> {};

// The threshold is 27 px; a flick needs 0.3 of its square: 14.8 px.
TEST_P(Flick, ReleasedBeforeTheThresholdGivesOneImpulse) {
  down({300, 300});
  input->move({300 - GetParam().pixels, 300});
  input->up();
  step();
  ASSERT_EQ(static_cast<int>(strengths.size()), GetParam().drags) << GetParam().pixels << " px";
  if (GetParam().drags) {
    EXPECT_FLOAT_EQ(strengths[0], InputManager::kFlickStrength);
    EXPECT_NEAR(dirs[0].x, -1, 1e-5);
    EXPECT_EQ(dirs[0].y, 0);
    EXPECT_EQ(log.back(), "release");
  }
}

INSTANTIATE_TEST_SUITE_P(Touch, Flick,
                         ::testing::Values(FlickCase{10, 0}, FlickCase{14, 0}, FlickCase{16, 1},
                                           FlickCase{26, 1}));

TEST_F(Joystick, DraggingStopsFlicksOnRelease) {
  down({300, 300});
  move({300, 400}, 2);
  const size_t drags = strengths.size();
  up();
  EXPECT_EQ(strengths.size(), drags);
  for (float s : strengths) EXPECT_EQ(s, 1);
  EXPECT_NEAR(dirs.back().z, 1, 1e-5);  // screen up is world +z
}

struct StrengthCase {
  bool distanceSensitive;
  float pixels;  // finger offset from the centre (Follow off, so the centre stays)
  float want;
};

class Strength : public Joystick, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(Strength, FollowsTheKnobDistanceOnlyWhenAsked) {
  pad->Follow = false;
  im->DistanceSensitive = GetParam().distanceSensitive;
  down({270, 192});
  move({270 + GetParam().pixels, 192}, 2);
  ASSERT_FALSE(strengths.empty());
  EXPECT_NEAR(strengths.back(), GetParam().want, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Touch, Strength,
                         ::testing::Values(StrengthCase{false, 30, 1}, StrengthCase{false, 200, 1},
                                           StrengthCase{true, 30, 0.36f}, StrengthCase{true, 200, 1}));

struct FollowCase {
  const char* name;
  bool follow;
  float speed;  // canvas units per second; two per pixel here
  float wantBaseX;
  float wantKnob;  // pixels from the centre
};

class Following : public Joystick, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(Following, BaseTrailsAFingerBeyondTheRim) {
  const FollowCase& c = GetParam();
  pad->Follow = c.follow;
  pad->HandleFollowSpeed = c.speed;
  down({270, 192});
  move({470, 192});  // 200 px right of the centre: 150 beyond the rim
  EXPECT_NEAR(pad->Pos().x, c.wantBaseX, 1e-2) << c.name;
  EXPECT_NEAR(pad->Pos().y, 192, 1e-2) << c.name;
  EXPECT_NEAR(glm::length(pad->handleOffset()), c.wantKnob, 1e-2) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Touch, Following,
    ::testing::Values(FollowCase{"follows at once with a fast base", true, 1e6f, 420, 50},
                      // 600 units/s x 0.02 s = 12 units = 6 px of base, and 6 px of knob
                      FollowCase{"follows no faster than its speed", true, 600, 276, 6},
                      FollowCase{"stays put when following is off; the knob sits on the rim", false, 1e6f,
                                 270, 50}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(Joystick, ReleaseResetsThePadAndAResetTouchEndsSilently) {
  down({400, 500});
  move({400, 600}, 2);
  EXPECT_NEAR(pad->Pos().x, 400, 1);  // the base jumped under the finger
  up();
  EXPECT_NEAR(pad->Pos().x, 270, 1e-3);
  EXPECT_NEAR(pad->Pos().y, 192, 1e-3);
  EXPECT_EQ(glm::length(pad->handleOffset()), 0);

  log.clear();
  down({400, 500});
  im->ResetInput();
  move({400, 700}, 2);
  up();
  EXPECT_EQ(log, Names{"touch"});  // no drag, no release once control was taken away
}

TEST_F(Joystick, ForcedTouchEndsWhenThePointerIsReleased) {
  input->down({50, 910});  // a press that another control owns: the button
  step();
  im->ForceTouchDown();
  step();
  EXPECT_TRUE(im->Touched);
  up();
  EXPECT_FALSE(im->Touched);
  EXPECT_EQ(runs(), (Names{"touch", "release"}));
}

}  // namespace
}  // namespace tp::test
