#pragma once
// Helpers for the audio tests: the game's sounds file, and clips made from a few lines of JSON.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/audio/sound_clip.h"
#include "platform/audio/sound_def.h"
#include "platform/scene/assets.h"

namespace tp::test {

inline nlohmann::json soundsFile() {
  std::string error;
  auto doc = Assets::readJsonFile(std::string(TP_ASSETS_DIR) + "/data/sounds.json", &error);
  EXPECT_TRUE(doc) << error;
  return doc.value_or(nlohmann::json::object());
}

/// The clip "c" of {"clips": {"c": clipJson}}; fails the test when it does not parse.
inline SoundClipDef clipDef(const nlohmann::json& clipJson) {
  std::string error;
  auto defs = parseSounds({{"clips", {{"c", clipJson}}}}, "test.json", &error);
  EXPECT_TRUE(defs) << error;
  return defs && !defs->empty() ? defs->front() : SoundClipDef{};
}

}  // namespace tp::test
