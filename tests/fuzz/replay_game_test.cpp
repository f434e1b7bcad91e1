// The scene target's inputs replayed through the game's own component types and assets: enums by
// number, ranges and templates of the real components must refuse quietly, never crash.
#include <gtest/gtest.h>

#include "fuzz_game_scene.h"
#include "replay_inputs.h"

namespace {

TEST(FuzzRegressions, SceneLoaderWithTheGamesTypes) {
  tp::test::replayFuzzInputs("scene", tp::fuzz::loadGameSceneBytes);
}

}  // namespace
