#pragma once
// PlayerTest: a headless world on the game's assets (layers, animators, templates) with physics,
// animation and UI installed, the player types registered, analytics in memory and a scripted
// pointer on the portrait 540x960 screen.

#include <memory>

#include <gtest/gtest.h>

#include "core/core_module.h"
#include "platform/anim/anim_module.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/physics_module.h"
#include "platform/render/render_module.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"
#include "platform/ui/ui_module.h"
#include "player/player_module.h"
#include "services/memory_analytics.h"
#include "services/services.h"
#include "support/test_world.h"
#include "ui/game_ui_module.h"

namespace tp::test {

class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() {
    resetCoreForNewRun();
    resetGameUiForNewRun();
    Device::reset();
    Services::reset();
    Services::useAnalytics(analytics);
    Input::reset();
    Input::setScreenSize({540, 960});
    TypeRegistry& r = TypeRegistry::global();
    registerPhysicsTypes(r);
    registerAnimTypes(r);
    registerRenderTypes(r);
    registerUiTypes(r);
    registerGameUiTypes(r);
    registerPlayerTypes(r);
    installPhysics(tw.world());
    installAnim(tw.world());
    installUi(tw.world());
    tw->setInputSource(input);
  }
  ~PlayerTest() override {
    Services::reset();
    resetCoreForNewRun();
    Input::reset();
  }

  World& w() { return tw.world(); }
  /// One frame of exactly one physics step.
  void step(int n = 1) { tw.step(n, 0.02f); }
  int layer(const char* name) { return w().assets().layer(name); }

  TestWorld tw{TP_ASSETS_DIR};
  std::shared_ptr<QueuedInputSource> input = std::make_shared<QueuedInputSource>();
  std::shared_ptr<MemoryAnalytics> analytics = std::make_shared<MemoryAnalytics>();
};

}  // namespace tp::test
