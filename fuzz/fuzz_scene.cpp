// libFuzzer entry: every input goes through the same path the game uses, first with a stand-in
// component holding a field of every kind (built, woken and run a frame), then with the game's
// own component types against the shipped assets.
#include "fuzz_game_scene.h"
#include "fuzz_loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tp::fuzz::loadSceneBytes(data, size);
  tp::fuzz::loadGameSceneBytes(data, size);
  return 0;
}
