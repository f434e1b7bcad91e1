/*
 * Runs one JSON document through SceneBuilder twice, as a scene and then as a template, in a World
 * kept between calls. Bytes that do not parse stop before the World is touched. A LoadError from
 * either pass is an accepted outcome; other exceptions escape.
 */
#include "fuzz_game_scene.h"

#include <spdlog/spdlog.h>

#include <memory>
#include <string>

#include "app/app_session.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

namespace tp::fuzz {

namespace {
std::unique_ptr<World>& gameWorldSlot() {
  static std::unique_ptr<World> w;
  return w;
}
}  // namespace

void endGameSceneWorld() {
  gameWorldSlot().reset();
}

void loadGameSceneBytes(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto doc = Assets::parseJson(text, "fuzz.json", nullptr)) loadGameSceneDoc(*doc);
}

void loadGameSceneDoc(const nlohmann::json& doc) {
  static const bool registered = [] {
    spdlog::set_level(spdlog::level::off);
    registerAllTypes();
    return true;
  }();
  (void)registered;
  std::unique_ptr<World>& slot = gameWorldSlot();
  if (!slot) slot = std::make_unique<World>(WorldConfig{.assetsDir = TP_FUZZ_GAME_ASSETS_DIR});
  World& w = *slot;
  // Taken before building, so that a build that throws halfway is still discarded from this number
  // on.
  const uint64_t first = w.nextSeq();
  try {
    SceneInfo info;
    SceneBuilder(w, "fuzz.json").buildScene(doc, info);
  } catch (const LoadError&) {
  }
  w.discardDormantSince(first);
  try {
    SceneBuilder(w, "fuzz.json").checkTemplate(doc);
  } catch (const LoadError&) {
  }
}

}  // namespace tp::fuzz
