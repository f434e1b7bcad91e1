#pragma once
// EconomyTest: a headless world on the game's assets with the money HUD of
// tests/fixtures/economy/hud.json, analytics in memory, and a stand-in player whose fishing level
// the analytics events read.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/core_module.h"
#include "core/level_load.h"
#include "core/player_link.h"
#include "economy/currency_manager.h"
#include "economy/economy_module.h"
#include "platform/anim/anim_module.h"
#include "platform/device/device.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_module.h"
#include "services/memory_analytics.h"
#include "services/services.h"
#include "support/test_world.h"

namespace tp::test {

/// Just enough of a player for the money: an anchor for PlayerLink and a fishing level.
class LevelOnlyPlayer : public Component {
 public:
  int Level = 0;
};

class EconomyTest : public ::testing::Test {
 protected:
  EconomyTest() {
    resetCoreForNewRun();
    TypeRegistry& r = TypeRegistry::global();
    registerEconomyTypes(r);
    r.add<LevelOnlyPlayer>("LevelOnlyPlayer");
    Services::reset();
    Services::useAnalytics(analytics);
    Device::reset();
    installUi(tw.world());
    installAnim(tw.world());
    CurrencyManager::SetMoneyMultiplier(1);
  }
  ~EconomyTest() override {
    PlayerLink::Attach({});
    Services::reset();
    resetCoreForNewRun();
  }

  /// Enters world `level` (7: the overworld): its key prefix, then a fresh HUD and manager.
  CurrencyManager& enter(int level) {
    LevelLoad::CurrentLevel = level;
    LevelLoad::WorldKey = "World_" + std::to_string(level);
    std::string error;
    EXPECT_TRUE(tw->loadSceneFile(TP_FIXTURES_DIR "/economy/hud.json", &error)) << error;
    EXPECT_NE(CurrencyManager::Instance(), nullptr);
    return *CurrencyManager::Instance();
  }
  void attachPlayer(int level) {
    SceneObject* o = tw->createObject("Player");
    player = o->addComponent<LevelOnlyPlayer>();
    player->Level = level;
    PlayerLink::Attach({.Owner = player, .FishingLevel = &player->Level});
  }
  std::vector<std::pair<std::string, float>> designEvents() const {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& e : analytics->Events())
      if (e.kind == AnalyticsEvent::Kind::Design) out.emplace_back(e.name, e.value.value_or(-1));
    return out;
  }

  std::shared_ptr<MemoryAnalytics> analytics = std::make_shared<MemoryAnalytics>();
  TestWorld tw{TP_ASSETS_DIR};
  LevelOnlyPlayer* player = nullptr;
};

}  // namespace tp::test
