// Keys and a controller steer through the touch joystick's own callbacks: each key (and the
// stick) gives the Drag a finger dragged the same way on screen gives, and the character walks
// where the camera faces, whatever its yaw.
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "player/character.h"
#include "player/input_manager.h"
#include "player/key_steering.h"
#include "player_fixture.h"

namespace tp::test {
namespace {

TEST(KeyStick, KeysAndStickTable) {
  struct Case {
    bool up, down, left, right;
    Vec2 stick, push;
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {false, false, false, false, {0, 0}, {0, 0}},                // nothing pushed
      {true, false, false, false, {0, 0}, {0, 1}},                 // W / up
      {false, true, false, false, {0, 0}, {0, -1}},                // S / down
      {false, false, true, false, {0, 0}, {-1, 0}},                // A / left
      {false, false, false, true, {0, 0}, {1, 0}},                 // D / right
      {true, false, false, true, {0, 0}, {h, h}},                  // a diagonal is no faster
      {true, true, false, false, {0, 0}, {0, 0}},                  // opposite keys cancel
      {true, true, true, false, {0, 0}, {-1, 0}},                  //   and leave the third
      {false, false, false, false, {0.3f, -0.4f}, {0.3f, -0.4f}},  // the stick as tilted
      {false, false, false, false, {1, 1}, {h, h}},                // a square stick's corner is one push
      {true, false, false, false, {1, 0}, {0, 1}},                 // keys win over the stick
      {false, false, false, false, {std::nanf(""), 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    const Vec2 p = keyStick(c.up, c.down, c.left, c.right, c.stick);
    EXPECT_NEAR(p.x, c.push.x, 1e-5f) << c.up << c.down << c.left << c.right;
    EXPECT_NEAR(p.y, c.push.y, 1e-5f) << c.up << c.down << c.left << c.right;
  }
}

class KeySteeringTest : public PlayerTest {
 protected:
  void SetUp() override {
    camera = w().createObject("Camera");
    camera->addComponent<Camera>();
    SceneObject* io = w().createObject("Input");
    im = io->addComponent<InputManager>();
    im->DragMinDelta = 0.0025f;
    SceneObject* body = w().createObject("Player");
    ch = body->addComponent<Character>();
    im->OnDrag.add(this, [this](bool on) { log.push_back(on ? "touch" : "release"); });
    im->Drag.add(ch, &Character::Move);
    im->Drag.add(this, [this](Vec3 d, float s) {
      log.push_back("drag");
      last = d;
      strength = s;
    });
    step();
  }
  /// The camera looks down at 50 degrees, turned `yaw` degrees about the vertical.
  void turnCamera(float yaw) {
    camera->setRotation(glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)) *
                        glm::angleAxis(glm::radians(50.0f), Vec3(1, 0, 0)));
  }
  /// Where a finger dragged from the screen's middle by `screen` pixels steers.
  Vec3 fingerDrag(Vec2 screen) {
    const Vec2 from(270, 480);
    input->down(from);
    step();
    im->TouchDown();
    input->move(from + screen);
    step();
    const Vec3 d = last;
    input->up();
    step();
    im->TouchUp();
    step();
    return d;
  }

  SceneObject* camera = nullptr;
  InputManager* im = nullptr;
  Character* ch = nullptr;
  std::vector<std::string> log;
  Vec3 last{0};
  float strength = 0;
};

TEST_F(KeySteeringTest, EveryKeySteersAsAFingerDraggedThatWayUnderEveryCameraYaw) {
  struct Dir {
    Key key;
    Vec2 screen;  // the finger drag that means the same
  };
  const Dir dirs[] = {{Key::W, {0, 100}},     {Key::Up, {0, 100}},   {Key::S, {0, -100}},
                      {Key::Down, {0, -100}}, {Key::A, {-100, 0}},   {Key::Left, {-100, 0}},
                      {Key::D, {100, 0}},     {Key::Right, {100, 0}}};
  for (const float yaw : {0.0f, 90.0f, 180.0f, -45.0f}) {
    turnCamera(yaw);
    for (const Dir& d : dirs) {
      const Vec3 finger = fingerDrag(d.screen);
      const Vec3 fingerWalk = ch->MoveDirection;
      log.clear();
      input->key(d.key, true);
      step(3);
      EXPECT_EQ(log, (std::vector<std::string>{"touch", "drag", "drag", "drag"}))
          << keyName(d.key) << " " << yaw;
      EXPECT_NEAR(glm::distance(last, finger), 0, 1e-4f) << keyName(d.key) << " " << yaw;
      EXPECT_FLOAT_EQ(strength, 1);
      // the character walks the camera's way: W is the camera's forward on the ground
      EXPECT_NEAR(glm::distance(ch->MoveDirection, fingerWalk), 0, 1e-4f) << keyName(d.key) << " " << yaw;
      Vec3 forward = camera->rotation() * Vec3(d.screen.x, 0, d.screen.y);
      forward.y = 0;
      EXPECT_NEAR(glm::distance(ch->MoveDirection, glm::normalize(forward)), 0, 1e-4f)
          << keyName(d.key) << " " << yaw;
      input->key(d.key, false);
      step();
      EXPECT_EQ(log.back(), "release") << keyName(d.key);
      EXPECT_FALSE(im->KeySteering);
    }
  }
}

TEST_F(KeySteeringTest, StickStrengthFollowsTheTiltWhenTheJoystickIsDistanceSensitive) {
  im->DistanceSensitive = true;
  input->stick({0, 0.5f});
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"touch", "drag"}));
  EXPECT_NEAR(strength, 0.25f, 1e-5f);
  EXPECT_NEAR(glm::distance(last, Vec3(0, 0, 1)), 0, 1e-5f);
  input->stick({0, 0});
  step();
  EXPECT_EQ(log.back(), "release");
}

TEST_F(KeySteeringTest, AFingerTakesOverFromTheKeysAndTheKeysResumeAfterIt) {
  input->key(Key::D, true);
  step();
  input->down({270, 480});
  step();           // the pointer is down; the HUD's touch area would now call TouchDown
  im->TouchDown();  // the keys' steering ends before the touch begins
  EXPECT_EQ(log, (std::vector<std::string>{"touch", "drag", "drag", "release", "touch"}));
  EXPECT_FALSE(im->KeySteering);
  log.clear();
  step();  // still held, but the finger steers: no key drag
  EXPECT_TRUE(log.empty());
  input->up();
  step();
  im->TouchUp();
  step();  // D is still down: the keys steer again
  EXPECT_EQ(log, (std::vector<std::string>{"release", "touch", "drag"}));
}

TEST_F(KeySteeringTest, ResetInputEndsKeySteeringSilently) {
  input->key(Key::W, true);
  step();
  log.clear();
  im->ResetInput();
  EXPECT_FALSE(im->KeySteering);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace tp::test
