// Every input a fuzz target ever failed on, replayed: each must now load (or be refused) quietly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_loaders.h"
#include "fuzz_service_loaders.h"

namespace {

namespace fs = std::filesystem;

void replayAll(const char* target, void (*load)(const uint8_t*, size_t)) {
  const fs::path dir = fs::path(TP_FIXTURES_DIR) / "fuzz" / target;
  int n = 0;
  for (auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().string());
    load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++n;
  }
  ::testing::Test::RecordProperty("inputs", n);
}

TEST(FuzzRegressions, SceneLoader) { replayAll("scene", tp::fuzz::loadSceneBytes); }
TEST(FuzzRegressions, InputScript) { replayAll("input", tp::fuzz::loadInputBytes); }
TEST(FuzzRegressions, ValueCodecs) { replayAll("codecs", tp::fuzz::decodeValueBytes); }
TEST(FuzzRegressions, RemoteConfigFile) { replayAll("remote_config", tp::fuzz::loadRemoteConfigBytes); }
TEST(FuzzRegressions, NotificationRecord) { replayAll("notifications", tp::fuzz::loadNotificationRecordBytes); }

}  // namespace
