// The authored player: its carrier parts are wired — catch zone, packs, sign, outline, bike puff —
// so a typo in the template shows up here rather than as a player that never catches anything.

#include <gtest/gtest.h>

#include "core/core_module.h"
#include "core/level_load.h"
#include "items/carrier_pack.h"
#include "items/carrier_pack_tong.h"
#include "platform/anim/anim_module.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/trigger_zone.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_module.h"
#include "player/player_controller.h"
#include "player/player_module.h"
#include "services/services.h"
#include "support/test_world.h"
#include "ui/animation_player.h"
#include "ui/game_ui_module.h"

namespace tp::test {
namespace {

TEST(PlayerTemplate, CarrierPartsAreWired) {
  resetCoreForNewRun();
  auto& r = TypeRegistry::global();
  registerCoreTypes(r);
  registerPhysicsTypes(r);
  registerAnimTypes(r);
  registerRenderTypes(r);
  registerUiTypes(r);
  registerGameUiTypes(r);
  registerPlayerTypes(r);
  registerPlayerControllerTypes(r);
  TestWorld tw(TP_ASSETS_DIR);
  installPhysics(tw.world());
  installAnim(tw.world());
  SceneObject* o = tw->instantiate("Player");
  ASSERT_TRUE(o);
  tw.step();
  auto* p = o->getComponent<PlayerController>();
  ASSERT_TRUE(p);
  EXPECT_EQ(PlayerController::Instance(), p);
  EXPECT_TRUE(p->CatchZone);
  EXPECT_EQ(p->CatchCol->localScale(), Vec3(5));
  EXPECT_TRUE(p->FishCol_sprite);
  ASSERT_TRUE(p->Back_Pack);
  EXPECT_EQ(p->CurrentPack.get(), p->Back_Pack.get());
  ASSERT_TRUE(p->Tong_Pack);
  EXPECT_TRUE(p->Maxed_obj);
  EXPECT_EQ(p->CharOutlines.size(), 1u);
  EXPECT_TRUE(p->BikePS);
  // both packs hang on the figure that turns towards the walk, and only one is seen at a time
  auto* graphics = o->find("Graphics");
  EXPECT_EQ(p->Tong_Pack->object().parent(), graphics);
  EXPECT_EQ(p->Back_Pack->object().parent(), graphics);
  auto* bagMesh = p->Back_Pack->object().getComponent<MeshRenderer>();
  ASSERT_TRUE(bagMesh);
  p->ActivateTong(true);
  EXPECT_EQ(p->CurrentPack.get(), p->Tong_Pack.get());
  EXPECT_TRUE(p->Tong_Pack->object().activeInHierarchy());
  EXPECT_FALSE(bagMesh->object().activeInHierarchy());
  p->ActivateTong(false);
  EXPECT_EQ(p->CurrentPack.get(), p->Back_Pack.get());
  EXPECT_TRUE(bagMesh->object().activeInHierarchy());
  EXPECT_FALSE(p->Tong_Pack->object().activeInHierarchy());
  EXPECT_EQ(static_cast<CarrierPack_tong&>(*p->Tong_Pack).LocalPoses.size(), 4u);
  o->destroy();
  tw.step();
  Services::reset();
  resetCoreForNewRun();
}

}  // namespace
}  // namespace tp::test
