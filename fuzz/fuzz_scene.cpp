// libFuzzer entry: every input goes through the same path the game uses, first with a stand-in
// component holding a field of every kind (built, woken and run a frame), then with the game's
// own component types against the shipped assets. Only one World may live at a time, so each half
// ends its World before the other half makes its own.
#include "fuzz_game_scene.h"
#include "fuzz_loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tp::fuzz::loadSceneBytes(data, size);
  tp::fuzz::endSceneWorld();
  tp::fuzz::loadGameSceneBytes(data, size);
  tp::fuzz::endGameSceneWorld();
  return 0;
}
