// The stand-in camera follow: it keeps the offset it was authored with, eases after a moving
// target at the same pace whatever the frame rate, and snaps when smoothing is off.

#include "player/simple_follow.h"

#include <cmath>

#include "player_fixture.h"

namespace tp::test {
namespace {

class Follow : public PlayerTest {
 protected:
  SimpleFollow* follower(float smoothing) {
    target = w().createObject("Target");
    target->setPosition({0, 0, 2});
    SceneObject* cam = w().createObject("Camera");
    cam->setPosition({0, 17, -10});
    auto* f = cam->addComponent<SimpleFollow>();
    f->Target = target;
    f->Smoothing = smoothing;
    return f;
  }
  SceneObject* target = nullptr;
};

TEST_F(Follow, KeepsTheAuthoredOffsetAndEasesAtAnyFrameRate) {
  SimpleFollow* f = follower(6);
  tw.step(1, 1.0f / 60);
  EXPECT_NEAR(glm::length(f->Offset - Vec3(0, 17, -12)), 0, 1e-4f) << "taken from the placement at start";
  EXPECT_NEAR(glm::length(f->object().position() - Vec3(0, 17, -10)), 0, 1e-4f) << "no jump when standing";

  // The target jumps 10 m; half a second later the gap has shrunk by e^-3 whether the frames were
  // short or long.
  target->setPosition({10, 0, 2});
  tw.step(30, 1.0f / 60);
  const float at60 = f->object().position().x;
  EXPECT_NEAR(at60, 10 * (1 - std::exp(-3.0f)), 0.05f);

  target->setPosition({20, 0, 2});  // the same 10 m again, now in five long frames
  tw.step(5, 0.1f);
  EXPECT_NEAR(f->object().position().x - at60, (20 - at60) * (1 - std::exp(-3.0f)), 0.05f);
}

TEST_F(Follow, SnapsWithoutSmoothingAndHoldsStillWithoutATarget) {
  SimpleFollow* f = follower(0);
  tw.step(1, 1.0f / 60);
  target->setPosition({4, 1, 9});
  tw.step(1, 1.0f / 60);
  EXPECT_NEAR(glm::length(f->object().position() - Vec3(4, 18, -3)), 0, 1e-4f);

  w().destroy(target);
  tw.step(2, 1.0f / 60);
  EXPECT_NEAR(glm::length(f->object().position() - Vec3(4, 18, -3)), 0, 1e-4f);
}

}  // namespace
}  // namespace tp::test
