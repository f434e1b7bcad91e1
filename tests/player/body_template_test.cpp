// The authored player body: the "Player" template stands on ground, swims in the sea, and its
// animator follows the ground states through the "Player" controller's parameters.
#include <string>

#include "items/carrier_pack.h"
#include "platform/anim/animator.h"
#include "platform/anim/pose_rig.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "player/beach_ps.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "player_fixture.h"
#include "ui/ui_manager.h"

namespace tp::test {
namespace {

class BodyTemplate : public PlayerTest {
 protected:
  BodyTemplate() {
    registerPlayerControllerTypes(TypeRegistry::global());
  }  // the template carries the controller
  void ground(const char* name, Vec3 center, Vec3 size, const char* layerName, const char* tag) {
    SceneObject* o = w().createObject(name);
    o->setPosition(center);
    o->setLayer(layer(layerName));
    o->setTag(tag);
    o->addComponent<BoxCollider>()->setSize(size);
  }
};

TEST_F(BodyTemplate, IsAFrozenCapsuleWithARiggedFigure) {
  SceneObject* p = w().instantiate("Player");
  ASSERT_NE(p, nullptr);
  auto* c = p->getComponent<Character>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(p->getComponent<Rigidbody>()->freezeRotation() == (FreezeAxes{true, true, true}));
  ASSERT_TRUE(c->Graphics);
  ASSERT_TRUE(c->Anim);
  EXPECT_EQ(c->Anim->controller, "Player");
  EXPECT_NE(c->Graphics->getComponent<PoseRig>(), nullptr);
  for (const char* part : {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR", "Bag"})
    EXPECT_NE(c->Graphics->find(part), nullptr) << part;
  for (const char* param : {"Speed", "OnGround", "OnAir", "Biking", "DiveStyle", "Dive", "Nap", "Swimming"})
    EXPECT_GE(c->Anim->paramIndex(param), 0) << param;
  EXPECT_NE(p->find("CatchZone"), nullptr);
  // the bag is part of the turning figure, and it is the pack the catch goes into
  EXPECT_NE(c->Graphics->find("Bag")->getComponent<CarrierPack_Bag>(), nullptr);
  EXPECT_TRUE(c->PlayerObject && c->BackPack_render && c->SwimPs && c->WetPs && c->SwimTrail);
  EXPECT_TRUE(c->DivePs && c->footPrint);
  EXPECT_EQ(c->SwimStuff.size(), 2u);
}

// Dry sand and the wet ramp meet: stepping across reports the new touch before the old one ends,
// and the prints must go on until the body touches no sand at all.
TEST_F(BodyTemplate, PrintsStopOnlyWhenNoSandIsTouched) {
  SceneObject* p = w().instantiate("Player", nullptr, {0, 0, 0}, Quat(1, 0, 0, 0));
  step();
  auto* c = p->getComponent<Character>();
  Collider* body = p->getComponent<Collider>();
  ASSERT_TRUE(body);
  auto* dry = w().createObject("Sand")->addComponent<BeachPs>();
  auto* wet = w().createObject("WetSand")->addComponent<BeachPs>();
  dry->onCollisionEnter(*body);
  EXPECT_TRUE(c->SpawnFootStep);
  wet->onCollisionEnter(*body);
  dry->onCollisionExit(*body);
  EXPECT_TRUE(c->SpawnFootStep) << "still on the wet sand";
  wet->onCollisionExit(*body);
  EXPECT_FALSE(c->SpawnFootStep);
  wet->onCollisionExit(*body);  // a stray second report changes nothing
  dry->onCollisionEnter(*body);
  EXPECT_TRUE(c->SpawnFootStep);
}

// A panel that opens while the player walks (a shop, an offer) halts the player until it closes.
TEST_F(BodyTemplate, OpeningAPanelHaltsThePlayer) {
  ground("Beach", {0, -0.5f, 0}, {40, 1, 40}, "Ground", "Ground");
  auto* ui = w().createObject("HUD")->addComponent<UIManager>();
  SceneObject* p = w().instantiate("Player", nullptr, {0, 0, 0}, Quat(1, 0, 0, 0));
  auto* c = p->getComponent<Character>();
  step(10);
  c->Move({1, 0, 0}, 1);
  step(20);
  const float walked = p->position().x;
  ASSERT_GT(walked, 0.5f) << "the player walks";
  ui->OnOpenPanel(true);
  step(30);
  EXPECT_FALSE(c->CanMove);
  EXPECT_NEAR(p->position().x, walked, 0.15f) << "halted while the panel is open";
  ui->OnOpenPanel(false);
  EXPECT_TRUE(c->CanMove);
}

TEST_F(BodyTemplate, WalksIntoTheSeaAndSwims) {
  ground("Beach", {-10, -0.5f, 0}, {20, 1, 20}, "Ground", "Ground");
  ground("Sea", {20, -1.4f, 0}, {40, 1, 40}, "Water", "Untagged");
  SceneObject* p = w().instantiate("Player", nullptr, {-2, 0, 0}, Quat(1, 0, 0, 0));
  auto* c = p->getComponent<Character>();
  step(10);
  EXPECT_EQ(c->CurrentState, GroundState::Ground);
  EXPECT_TRUE(c->Anim->getBool("OnGround"));
  c->SpawnFootStep = true;
  c->FootHit(true);  // a footprint from the pool
  c->Move({1, 0, 0}, 1);
  for (int i = 0; i < 200 && c->CurrentState != GroundState::Water; ++i) step();
  ASSERT_EQ(c->CurrentState, GroundState::Water);
  step(30);
  EXPECT_TRUE(c->Anim->getBool("Swimming"));
  EXPECT_EQ(c->Anim->currentState(), "Swim");
  EXPECT_TRUE(c->SwimPs->isPlaying());
  EXPECT_TRUE(p->find("Graphics/SwimRing")->activeSelf()) << "the basic ring is worn by everyone";
  EXPECT_FALSE(p->find("Graphics/Snorkel")->activeSelf()) << "the snorkel needs 6 m/s";
}

}  // namespace
}  // namespace tp::test
