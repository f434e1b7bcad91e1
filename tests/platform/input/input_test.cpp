// The pointer and the touches as the game reads them each frame, fed by queued and scripted sources.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "support/test_world.h"

namespace tp::test {
namespace {

// Feeds pointer events into a test world, steps it and compares what Input reports for that frame.
// Events come from a queue the test fills before each step, or from a JSON script whose actions
// fall due as world time advances. Input keeps state between steps, so each expected row depends
// on the rows before it. Touch lists are flattened to text here, so that one string comparison
// covers finger, phase, position and movement.
std::string describe(const std::vector<Touch>& touches) {
  // Indexed by the numeric value of TouchPhase, so the names must stay in the order of that enum.
  static const char* kPhase[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  std::string out;
  for (const Touch& t : touches)
    out += fmt::format("{}{} {} {},{} {:+},{:+}", out.empty() ? "" : "; ", t.fingerId,
                       kPhase[static_cast<int>(t.phase)], t.position.x, t.position.y, t.deltaPosition.x,
                       t.deltaPosition.y);
  return out;
}

TEST(Touches, EveryFingerIsATouchAndFingerZeroIsThePointer) {
  using K = PointerEvent::Kind;
  struct Frame {
    std::vector<PointerEvent> events;
    const char* touches;  // finger phase x,y +dx,+dy; …
    const char* pointer;  // down/held/up flags of finger 0 and its position
  };
  // The rows form one continuous session and cannot be reordered. An Up event carries no position
  // of its own: the finger ends where it last was. An ended touch is listed for that one frame and
  // gone in the next, and finger 3, which goes down and up within a single frame, shows as Began
  // and is then gone.
  const Frame frames[] = {
      {{{K::Down, {10, 10}, 0}, {K::Down, {100, 100}, 1}},
       "0 Began 10,10 +0,+0; 1 Began 100,100 +0,+0",
       "down held 10,10"},
      {{{K::Move, {110, 100}, 1}}, "0 Stationary 10,10 +0,+0; 1 Moved 110,100 +10,+0", "held 10,10"},
      {{{K::Down, {50, 50}, 2}, {K::Up, {}, 0}, {K::Move, {120, 90}, 1}},
       "0 Ended 10,10 +0,+0; 1 Moved 120,90 +10,-10; 2 Began 50,50 +0,+0",
       "up 10,10"},
      {{{K::Up, {}, 1}, {K::Down, {70, 70}, 3}, {K::Up, {}, 3}},
       "1 Ended 120,90 +0,+0; 2 Stationary 50,50 +0,+0; 3 Began 70,70 +0,+0",
       "10,10"},
      {{{K::Move, {200, 200}, 1}}, "2 Stationary 50,50 +0,+0", "10,10"},  // a lifted finger's move is nothing
      {{{K::Up, {}, 2}, {K::Down, {5, 5}, 0}}, "2 Ended 50,50 +0,+0; 0 Began 5,5 +0,+0", "down held 5,5"},
      {{{K::Up, {}, 0}, {K::Move, {8, 8}, 0}},
       "0 Ended 5,5 +0,+0",
       "up 8,8"},  // the mouse moves on, untouched
      {{}, "", "8,8"},
  };
  TestWorld w;
  auto source = std::make_shared<QueuedInputSource>();
  w->setInputSource(source);
  w.step(1);
  // Taken before the first finger lands, so the list's storage must already exist by then and stay
  // put while touches come and go.
  const Touch* storage = Input::touches().data();
  for (size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE(fmt::format("frame {}", i));
    for (const PointerEvent& e : frames[i].events) source->push(e);
    w.step(1);
    EXPECT_EQ(describe(Input::touches()), frames[i].touches);
    const Vec2 p = Input::pointerPosition();
    const std::string pointer =
        fmt::format("{}{}{}{},{}", Input::pointerDown() ? "down " : "", Input::pointerHeld() ? "held " : "",
                    Input::pointerUp() ? "up " : "", p.x, p.y);
    EXPECT_EQ(pointer, frames[i].pointer);
    EXPECT_EQ(Input::touches().data(), storage) << "the touch list is kept from frame to frame, not rebuilt";
  }
}

TEST(ScriptedInput, PlaysActionsInTimeOrderIntoThePointer) {
  TestWorld w;
  std::string error;
  // The actions are deliberately out of order: the move at 0.10 stands after the release at 0.20
  // and must still play first.
  auto source = ScriptedInputSource::fromJson(nlohmann::json::parse(R"([
      {"t": 0.05, "down": [100, 200]}, {"t": 0.20, "up": true}, {"t": 0.10, "move": [130, 240]}])"),
                                              "script", &error);
  ASSERT_TRUE(source) << error;
  w->setInputSource(std::shared_ptr<InputSource>(std::move(source)));
  struct Frame {
    bool down, held, up;
    Vec2 pos;
    TouchPhase phase;
  };
  std::vector<Frame> frames;
  for (int i = 0; i < 5; ++i) {
    // Steps of 0.05 s end at 0.05, 0.10, 0.15, 0.20 and 0.25, so the press, the move and the
    // release each fall in their own frame, with a quiet frame before the release and another
    // after it.
    w.step(1, 0.05f);
    // Canceled stands in for "no touch", as reading touches()[0] needs a non-empty list.
    frames.push_back({Input::pointerDown(), Input::pointerHeld(), Input::pointerUp(),
                      Input::pointerPosition(),
                      Input::touchCount() ? Input::touches()[0].phase : TouchPhase::Canceled});
  }
  EXPECT_TRUE(frames[0].down && frames[0].held);
  EXPECT_EQ(frames[0].phase, TouchPhase::Began);
  EXPECT_EQ(frames[1].pos, Vec2(130, 240));
  EXPECT_EQ(frames[1].phase, TouchPhase::Moved);
  EXPECT_EQ(frames[2].phase, TouchPhase::Stationary);
  EXPECT_TRUE(frames[3].up && !frames[3].held);
  EXPECT_EQ(frames[3].phase, TouchPhase::Ended);
  EXPECT_FALSE(frames[4].down || frames[4].held || frames[4].up);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(ScriptedInput, RejectsMalformedScriptsWithThePlace) {
  struct Bad {
    const char* json;
    const char* message;
  };
  // The text before the colon is the path to the faulty value: "/" is the whole script and "/0/t"
  // the time of its first action. A missing time and a negative one give the same message.
  for (const Bad& b :
       {Bad{R"({"t": 1})", "/: expected a list"}, Bad{R"([{"down": [1, 2]}])", "/0/t: expected a time"},
        Bad{R"([{"t": 1, "down": [1]}])", "/0/down: expected a point"},
        Bad{R"([{"t": 1, "up": false}])", "/0/up: expected true"},
        Bad{R"([{"t": 1, "down": [1, 2], "up": true}])", "/0: expected exactly one"},
        Bad{R"([{"t": -1, "up": true}])", "/0/t: expected a time"}}) {
    std::string error;
    EXPECT_FALSE(ScriptedInputSource::fromJson(nlohmann::json::parse(b.json), "in.json", &error)) << b.json;
    // A substring search, so the error may say more than the part listed here.
    EXPECT_NE(error.find(std::string("in.json: ") + b.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace tp::test
