#pragma once
// GameUiTest: a headless world on the game's real assets (clips, sounds, scenes) with the engine
// modules the HUD runs on — animation, UI, audio (no device) and rendering (cameras) — and every
// class-wide value of the shared model and the HUD as at launch. The game's own types and physics
// are there too, so the shipped scenes (the player, the sea, the HUD's tabs) load as in the game.

#include <gtest/gtest.h>

#include "core/core_module.h"
#include "customers/customers_module.h"
#include "fish/fish_module.h"
#include "platform/anim/anim_module.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_module.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_module.h"
#include "player/player_controller.h"
#include "player/player_module.h"
#include "sea/sea_module.h"
#include "staff/staff_module.h"
#include "support/test_world.h"
#include "ui/game_ui_module.h"
#include "worlds/worlds_module.h"

namespace tp::test {

class GameUiTest : public ::testing::Test {
 protected:
  GameUiTest() {
    resetCoreForNewRun();
    resetGameUiForNewRun();
    Device::reset();
    TypeRegistry& r = TypeRegistry::global();
    registerAnimTypes(r);
    registerUiTypes(r);
    registerRenderTypes(r);
    registerAudioTypes(r);
    registerCoreTypes(r);
    registerGameUiTypes(r);
    registerPhysicsTypes(r);
    registerPlayerTypes(r);
    registerPlayerControllerTypes(r);
    registerFishTypes(r);
    registerCustomersTypes(r);  // Sunny Bay's promenade: tanks, customers, the till and the stack
    registerStaffTypes(r);      // its fishers' station and their storage
    registerWorldsTypes(r);     // its road exit and its tutorial
    registerSeaTypes(r);        // its sailboat on its route
    installPhysics(tw.world());
    installAnim(tw.world());
    installUi(tw.world());
    installAudio(tw.world(), false);
    Input::setScreenSize({540, 960});
  }
  ~GameUiTest() override {
    Audio::shutdown();
    resetGameUiForNewRun();
    resetCoreForNewRun();
    Device::reset();
    Input::setScreenSize({540, 960});
  }

  TestWorld tw{TP_ASSETS_DIR};
};

}  // namespace tp::test
