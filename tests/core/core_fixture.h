#pragma once
// CoreTest: a headless world on the core fixtures (tests/fixtures/core) with every class-wide
// value of the shared model reset, remote values and analytics held in memory.

#include <memory>

#include <gtest/gtest.h>

#include "core/core_module.h"
#include "platform/scene/type_registry.h"
#include "services/memory_analytics.h"
#include "services/memory_remote_config.h"
#include "services/services.h"
#include "support/test_world.h"

namespace tp::test {

class CoreTest : public ::testing::Test {
 protected:
  CoreTest() {
    resetCoreForNewRun();
    registerCoreTypes(TypeRegistry::global());
    Services::reset();
    Services::useRemoteConfig(remote);
    Services::useAnalytics(analytics);
  }
  ~CoreTest() override {
    Services::reset();
    resetCoreForNewRun();
  }

  std::shared_ptr<MemoryRemoteConfig> remote = std::make_shared<MemoryRemoteConfig>();
  std::shared_ptr<MemoryAnalytics> analytics = std::make_shared<MemoryAnalytics>();
  TestWorld tw{TP_FIXTURES_DIR "/core"};
};

}  // namespace tp::test
