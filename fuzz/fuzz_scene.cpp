// libFuzzer entry: every input goes through the same path the game uses, first with a stand-in
// component holding a field of every kind (built, woken and run a frame), then with the game's
// own component types against the shipped assets, both from one parse of the bytes. Only one
// World may live at a time, so each half ends its World before the other half makes its own.
#include "fuzz_game_scene.h"
#include "fuzz_loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Parsing is most of an input's time: both halves read the one document.
  const auto doc = tp::fuzz::parseSceneBytes(data, size);
  if (!doc) return 0;
  tp::fuzz::loadSceneDoc(*doc);
  tp::fuzz::endSceneWorld();
  tp::fuzz::loadGameSceneDoc(*doc);
  tp::fuzz::endGameSceneWorld();
  return 0;
}
