// Every input a fuzz target ever failed on, replayed: each must now load, or be refused with the
// loader's own message, without crashing. A target's folder that is missing or empty, or an input
// that cannot be read whole, replays nothing and fails.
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
  ASSERT_TRUE(fs::is_directory(dir)) << dir.string() << " is missing: the target's inputs belong there";
  int n = 0;
  for (auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(in.good() || in.eof()) << "cannot read the input";
    ASSERT_EQ(bytes.size(), entry.file_size()) << "the input was read short";
    load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++n;
  }
  EXPECT_GT(n, 0) << dir.string() << " holds no input: nothing was replayed";
  ::testing::Test::RecordProperty("inputs", n);
}

TEST(FuzzRegressions, SceneLoader) {
  replayAll("scene", tp::fuzz::loadSceneBytes);
}
TEST(FuzzRegressions, InputScript) {
  replayAll("input", tp::fuzz::loadInputBytes);
}
TEST(FuzzRegressions, ValueCodecs) {
  replayAll("codecs", tp::fuzz::decodeValueBytes);
}
TEST(FuzzRegressions, RemoteConfigFile) {
  replayAll("remote_config", tp::fuzz::loadRemoteConfigBytes);
}
TEST(FuzzRegressions, NotificationRecord) {
  replayAll("notifications", tp::fuzz::loadNotificationRecordBytes);
}

}  // namespace
