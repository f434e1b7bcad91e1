/*
 * Drives a scene loaded from a fixture frame by frame and reads joint angles back from the scene
 * objects. Parameters and layer weights set on the animator take effect in the next frame, so each
 * check follows at least one frame call. The last test builds its own small figure without an
 * animator and sets the pose on the rig directly.
 */
#include "platform/anim/pose_rig.h"

#include <gtest/gtest.h>

#include "anim_test_support.h"
#include "platform/anim/animator.h"

namespace tp::test {
namespace {

// Pitch of a part about its local x axis, degrees in (-180, 180].
float pitch(SceneObject* o) {
  // Angles over 180 are folded to negative ones: 320 reads as -40, so opposite swings can be
  // compared as l and -r.
  const float x = o->localEulerAngles().x;
  return x > 180 ? x - 360 : x;
}

// The fixture's "Keeper": Animator "Walker" (Idle/Walk on the legs layer, "carry" on the arms layer
// at weight 0) and a PoseRig with a 40-degree swing.
class PoseRigTest : public AnimWorld {
 protected:
  PoseRigTest() {
    std::string error;
    EXPECT_TRUE(w.loadSceneFile(TP_FIXTURES_DIR "/anim/scenes/01_anim.json", &error)) << error;
    keeper = w.findObject("Keeper");
    anim = keeper->getComponent<Animator>();
  }
  SceneObject* part(const char* name) { return keeper->find(std::string("Body/") + name); }

  SceneObject* keeper = nullptr;
  Animator* anim = nullptr;
};

TEST_F(PoseRigTest, WalkSwingsTheLegsOppositeAtTheSpeedParameter) {
  for (int i = 0; i < 10; ++i) w.frame(1.0f / 16);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_FLOAT_EQ(pitch(part("LegL")), 0) << "idle keeps the legs at rest";

  anim->setBool("Moving", true);
  float widest = 0;
  for (int i = 0; i < 20; ++i) {
    w.frame(1.0f / 16);
    const float l = pitch(part("LegL")), r = pitch(part("LegR"));
    EXPECT_NEAR(l, -r, 1e-3f);
    EXPECT_LE(std::abs(l), 40.01f);
    widest = std::max(widest, std::abs(l));
  }
  EXPECT_GT(widest, 30) << "a full cycle reaches most of the swing";

  anim->setFloat("Speed", 0);
  // This frame lets the new speed act before the angle is captured; the five after it must not
  // move the leg.
  w.frame(1.0f / 16);
  const float held = pitch(part("LegL"));
  for (int i = 0; i < 5; ++i) w.frame(1.0f / 16);
  EXPECT_FLOAT_EQ(pitch(part("LegL")), held) << "speed 0 stops the cycle";
}

TEST_F(PoseRigTest, UpperLayerPoseReplacesOnlyItsPartsByLayerWeight) {
  anim->setBool("Moving", true);
  anim->setFloat("Speed", 0.5f);
  w.frame(0.25f);
  const float swingingArm = pitch(part("ArmL"));
  EXPECT_NE(swingingArm, 0);

  anim->setLayerWeight(1, 1);
  w.frame(0.25f);
  EXPECT_NEAR(pitch(part("ArmL")), -75, 1e-3f) << "carry holds the arms forward";
  EXPECT_NEAR(pitch(part("ArmR")), -75, 1e-3f);
  EXPECT_NE(pitch(part("LegL")), 0) << "the legs keep walking";

  anim->setLayerWeight(1, 0.5f);
  w.frame(0.25f);
  const float legs = pitch(part("LegL"));
  // Leg and arm are read after the same frame, so both belong to one phase of the swing. With the
  // leg at 20 degrees the arm's swing is -14, and half of each gives (-75 - 14) / 2 = -44.5.
  EXPECT_NEAR(pitch(part("ArmL")), (-75 + legs * -0.7f) / 2, 1e-2f) << "half carry, half swing";
}

TEST_F(PoseRigTest, WithoutAnAnimatorPlaysItsOwnPose) {
  SceneObject* fan = w.createObject("Fan");
  SceneObject* arm = w.createObject("ArmL", w.createObject("Body", fan));
  auto* rig = fan->addComponent<PoseRig>();
  rig->setPose("cheer");
  w.frame(0.25f);
  // Turning the rest direction by the arm's rotation tests where the hand ends up, whichever axes
  // the pose turns.
  const auto handDirection = [&] {
    return arm->localRotation() * Vec3(0, -1, 0);
  };  // an arm hangs down at rest
  EXPECT_GT(handDirection().y, 0.5f) << "cheering arms are raised";
  rig->setPose("idle");
  w.frame(0.25f);
  EXPECT_NEAR(handDirection().y, -1, 1e-5f);
}

}  // namespace
}  // namespace tp::test
