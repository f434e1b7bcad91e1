// The walking character on a small level: a floor, a quay and the sea, whose surface is a solid
// collider on the "Water" layer that is not tagged "Ground". The body's origin is at its feet.
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "player/character.h"
#include "player/input_manager.h"
#include "player_fixture.h"
#include "ui/animation_player.h"

namespace tp::test {
namespace {

constexpr float kWaterTop = -0.9f;

class Walker : public PlayerTest {
 protected:
  BoxCollider* box(const char* name, Vec3 center, Vec3 size, const char* layerName, const char* tag) {
    SceneObject* o = w().createObject(name);
    o->setPosition(center);
    o->setLayer(layer(layerName));
    o->setTag(tag);
    auto* c = o->addComponent<BoxCollider>();
    c->setSize(size);
    return c;
  }
  /// The sea from x = 0 on (its surface at y = -0.9) and a quay over x < 0 whose top is `quay` metres
  /// above the water.
  void harbour(float quay) {
    const float top = kWaterTop + quay;
    box("Quay", {-10, top - 2.5f, 0}, {20, 5, 20}, "Ground", "Ground");
    box("Sea", {20, kWaterTop - 0.5f, 0}, {40, 1, 40}, "Water", "Untagged");
  }
  Character* player(Vec3 feet) {
    SceneObject* o = w().createObject("Player");
    o->setPosition(feet);
    o->setLayer(layer("Player"));
    o->setTag("Carrier");
    auto* cap = o->addComponent<CapsuleCollider>();
    cap->setRadius(0.4f);
    cap->setHeight(2);
    cap->setCenter({0, 1, 0});
    rb = o->addComponent<Rigidbody>();
    rb->setFreezeRotation(true);
    SceneObject* graphics = w().createObject("Graphics", o);
    body = graphics->addComponent<MeshRenderer>();
    auto* c = o->addComponent<Character>();
    c->Graphics = graphics;
    c->PlayerObject = body;
    c->GroundMask = w().assets().mask({"Ground", "Water"});
    c->MoveSpeed_ = 4;
    c->OnStateChange.add(this, [this](GroundState s) { states.push_back(s); });
    c->OnDive.add(this, [this] { ++dives; });
    return c;
  }

  Rigidbody* rb = nullptr;
  MeshRenderer* body = nullptr;
  std::vector<GroundState> states;
  int dives = 0;
};

using States = std::vector<GroundState>;

struct FootingCase {
  const char* name;
  Vec3 feet;
  GroundState want;
};

class Footing : public Walker, public ::testing::WithParamInterface<FootingCase> {};

TEST_P(Footing, GroundTestNamesWhatIsUnderTheFeet) {
  harbour(3);
  Character* c = player(GetParam().feet);
  step();
  EXPECT_EQ(c->CurrentState, GetParam().want) << GetParam().name;
  // the state starts as Air, so only a change is announced
  const States announced = GetParam().want == GroundState::Air ? States{} : States{GetParam().want};
  EXPECT_EQ(states, announced) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Harbour, Footing,
                         ::testing::Values(FootingCase{"on the quay", {-5, 2.1f, 0}, GroundState::Ground},
                                           FootingCase{"on the water's surface (not tagged Ground)",
                                                       {5, kWaterTop, 0},
                                                       GroundState::Water},
                                           FootingCase{"high above the water", {5, 4, 0}, GroundState::Air},
                                           FootingCase{
                                               "nothing below at all", {100, 0, 100}, GroundState::Air}),
                         [](const auto& info) { return std::to_string(info.index); });

struct DiveCase {
  float quay;  // metres above the water
  bool dives;
};

class Diving : public Walker, public ::testing::WithParamInterface<DiveCase> {};

TEST_P(Diving, RunningOffAHighQuayTowardsWaterDives) {
  const DiveCase& c = GetParam();
  harbour(c.quay);
  Character* ch = player({-2, kWaterTop + c.quay, 0});
  step(5);
  ASSERT_EQ(ch->CurrentState, GroundState::Ground);
  ch->Move({1, 0, 0}, 1);  // towards the sea, which starts 2 m ahead

  bool lockedInAir = false;
  for (int i = 0; i < 150 && ch->CurrentState != GroundState::Water; ++i) {
    step();
    if (ch->Diving) lockedInAir = lockedInAir || !ch->CanGetInput;
  }
  EXPECT_EQ(states, (States{GroundState::Ground, GroundState::Air, GroundState::Water})) << c.quay << " m";
  EXPECT_EQ(dives, c.dives ? 1 : 0) << c.quay << " m";
  EXPECT_EQ(lockedInAir, c.dives) << "steering is locked during a dive";
  // in the water: the dive is over, steering is back, and a dive end halts the swimmer
  EXPECT_FALSE(ch->Diving);
  EXPECT_TRUE(ch->CanGetInput);
  EXPECT_EQ(ch->Speed, c.dives ? 0.0f : 4.0f);
  EXPECT_EQ(Device::vibrations().size(), c.dives ? 1u : 0u);
  if (c.dives) {
    EXPECT_EQ(Device::vibrations()[0].milliseconds, 30);
  }
}

INSTANTIATE_TEST_SUITE_P(Harbour, Diving,
                         ::testing::Values(DiveCase{3, true}, DiveCase{2.9f, true}, DiveCase{2.5f, false},
                                           DiveCase{2, false}));

TEST_F(Walker, FallingBelowTheWorldPutsTheBodyBackHighUp) {
  Character* c = player({100, -19, 100});
  float before = 0;
  for (int i = 0; i < 100; ++i) {
    before = c->object().position().y;
    step();
    if (c->object().position().y > 0) break;
  }
  EXPECT_LT(before, -19.5f);
  // put back at y = 8 with no speed in the step, so only one step of gravity has acted since
  EXPECT_NEAR(c->object().position().y, 8, 0.01f);
  EXPECT_NEAR(rb->velocity().y, 0, 9.81f * 0.02f + 1e-3f);
  EXPECT_NEAR(c->object().position().x, 100, 1e-3);
  EXPECT_NEAR(c->object().position().z, 100, 1e-3);
}

TEST_F(Walker, TouchStartAndEndHaltUntilTheNextDrag) {
  harbour(3);
  Character* c = player({-5, 2.1f, 0});
  SceneObject* io = w().createObject("Input");
  auto* im = io->addComponent<InputManager>();
  im->DragMinDelta = 0.001f;
  im->Drag.add(c, &Character::Move);
  im->OnDrag.add(c, &Character::SetMove);
  step(3);

  input->down({270, 300});
  step();
  im->TouchDown();          // as the HUD's touch area does
  input->move({270, 400});  // finger up the screen: walk along +z
  step(5);
  EXPECT_FLOAT_EQ(c->Speed, 4);
  EXPECT_NEAR(c->MoveDirection.z, 1, 1e-5);
  im->TouchUp();
  EXPECT_EQ(c->Speed, 0);
  EXPECT_EQ(c->TargetAnimSpeed, 0);
  const float z = c->object().position().z;
  step(5);
  EXPECT_NEAR(c->object().position().z, z, 1e-3) << "stands until steered again";

  c->Move({1, 0, 0}, 0.5f);
  im->TouchDown();  // the next touch halts again before any drag
  EXPECT_EQ(c->Speed, 0);
  c->SetCanMove(true, false);
  c->Move({1, 0, 0}, 1);
  c->SetMove(true);
  EXPECT_EQ(c->Speed, 0) << "ignores steering without input";
  c->ForceMove({1, 0, 0}, 1);
  c->SetMove(true);
  EXPECT_FLOAT_EQ(c->Speed, 4) << "a halt needs input too";
}

TEST_F(Walker, WorldSteeringIgnoresTheCameraAndTheHeight) {
  harbour(3);
  SceneObject* cam = w().createObject("Camera");
  cam->addComponent<Camera>();
  cam->setEulerAngles(Vec3(50, 90, 0));  // looking down and along +x: the screen's "up" is +x
  Character* c = player({-5, 2.1f, 0});
  step(3);
  c->MoveInWorld({0, -3, 2}, 0.5f);  // a corner below the walker and ahead along +z
  EXPECT_NEAR(c->MoveDirection.z, 1, 1e-5) << "world +z, whatever the camera";
  EXPECT_FLOAT_EQ(c->Speed, 2);
  c->MoveInWorld({0, 1, 0}, 1);  // straight up: no way to go, it keeps its heading
  EXPECT_NEAR(c->MoveDirection.z, 1, 1e-5);
  c->Move({0, 0, 1}, 1);
  EXPECT_NEAR(c->MoveDirection.x, 1, 1e-3) << "the screen's steering turns with the camera";
  c->SetCanMove(true, false);
  c->MoveInWorld({-1, 0, 0}, 1);
  EXPECT_NEAR(c->MoveDirection.x, 1, 1e-3) << "ignored without input, as Move is";
}

TEST_F(Walker, NewDiveStyleIsForcedOnceThenRandom) {
  Character* c = player({100, 0, 100});
  EXPECT_EQ(c->DiveIndex(), 0);
  c->AddDiveStyle(2);
  c->AddDiveStyle(2);  // known already: not forced again
  EXPECT_EQ(c->DiveIndex(), 2);
  EXPECT_EQ(c->ForceDiveType, -1);
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 200; ++i) ++seen[c->DiveIndex()];
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[2], 0);
  EXPECT_EQ(seen[1], 0);
}

struct GearCase {
  float minSwimSpeed;
  float moveSpeed;
  bool worn;
};

class Gear : public Walker, public ::testing::WithParamInterface<GearCase> {};

TEST_P(Gear, FastEnoughSwimmersWearTheirGearInWater) {
  harbour(3);
  Character* c = player({-3, 2.1f, 0});
  SceneObject* ring = w().createObject("Ring", &c->object());
  auto* sign = ring->addComponent<AnimationPlayer>();
  ring->setActive(false);
  c->SwimStuff.push_back({GetParam().minSwimSpeed, {sign}});
  c->MoveSpeed_ = GetParam().moveSpeed;
  step(3);
  c->object().setPosition({5, kWaterTop, 0});
  step(3);
  ASSERT_EQ(c->CurrentState, GroundState::Water);
  EXPECT_EQ(ring->activeSelf(), GetParam().worn);
}

INSTANTIATE_TEST_SUITE_P(Harbour, Gear,
                         ::testing::Values(GearCase{6, 4, false}, GearCase{4, 4, true},
                                           GearCase{3, 4, true}));

TEST_F(Walker, SoaksInHalfASecondAndDriesInThree) {
  harbour(3);
  Character* c = player({5, kWaterTop, 0});
  step(30);  // 0.6 s in the water
  EXPECT_EQ(body->material.getColor("_SpecColor"), c->CharWetColor);
  c->object().setPosition({-3, 2.1f, 0});
  step(2);
  ASSERT_EQ(c->CurrentState, GroundState::Ground);
  const Color mid = body->material.getColor("_SpecColor");
  EXPECT_GT(mid.r, 0.05f);  // drying takes its time
  step(160);
  EXPECT_EQ(body->material.getColor("_SpecColor"), (Color{0, 0, 0, 1}));
}

TEST_F(Walker, LeavingTheShipAnnouncesTheRealStateAtOnce) {
  harbour(3);
  Character* c = player({-3, 2.1f, 0});
  step(2);
  states.clear();
  c->BoardedShip(true, nullptr);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FALSE(c->Graphics->activeSelf());
  step(3);
  c->BoardedShip(false, nullptr);
  EXPECT_FALSE(rb->isKinematic()) << "ashore the body falls and collides again";
  EXPECT_TRUE(c->Graphics->activeSelf());
  EXPECT_EQ(states, (States{GroundState::Void, GroundState::Ground, GroundState::Ground}));
}

}  // namespace
}  // namespace tp::test
