#pragma once
// ServicesTest: a headless world with the services system installed, every slot back to its
// in-memory default, a scratch data folder, and the log captured so messages can be checked.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "core/core_module.h"
#include "services/services.h"
#include "services/services_module.h"
#include "support/test_world.h"

namespace tp::test {

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    resetCoreForNewRun();
    Services::reset();
    installServices(tw.world());
    dir = std::filesystem::temp_directory_path() /
          ("tp_services_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", log));
  }
  ~ServicesTest() override {
    spdlog::set_default_logger(previous);
    Services::reset();
    resetCoreForNewRun();
    std::filesystem::remove_all(dir);
  }
  /// Every message logged so far, one per line.
  std::string logged() const {
    std::string all;
    for (auto& line : log->last_formatted()) all += line;
    return all;
  }

  TestWorld tw{TP_FIXTURES_DIR "/core"};
  std::filesystem::path dir;
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> log =
      std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
  std::shared_ptr<spdlog::logger> previous;
};

}  // namespace tp::test
