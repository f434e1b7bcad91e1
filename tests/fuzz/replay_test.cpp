// Every input a fuzz target ever failed on, replayed through its loader (replay_inputs.h says what
// passes).
#include <gtest/gtest.h>

#include "fuzz_loaders.h"
#include "fuzz_service_loaders.h"
#include "replay_inputs.h"

namespace {

using tp::test::replayFuzzInputs;

TEST(FuzzRegressions, SceneLoader) {
  replayFuzzInputs("scene", tp::fuzz::loadSceneBytes);
}
TEST(FuzzRegressions, InputScript) {
  replayFuzzInputs("input", tp::fuzz::loadInputBytes);
}
TEST(FuzzRegressions, ValueCodecs) {
  replayFuzzInputs("codecs", tp::fuzz::decodeValueBytes);
}
TEST(FuzzRegressions, RemoteConfigFile) {
  replayFuzzInputs("remote_config", tp::fuzz::loadRemoteConfigBytes);
}
TEST(FuzzRegressions, NotificationRecord) {
  replayFuzzInputs("notifications", tp::fuzz::loadNotificationRecordBytes);
}

}  // namespace
