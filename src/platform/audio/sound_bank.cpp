/*
 * Builds the name-to-clip table and keeps the last one loaded from disk. A load finds the sounds
 * data, compares the file's path and time stamp, the rate and the render flag with the cache, and
 * parses and builds only when one of them differs.
 */
#include "platform/audio/sound_bank.h"

#include <filesystem>
#include <system_error>

#include <spdlog/spdlog.h>

#include "platform/scene/assets.h"

namespace tp {

SoundBank::SoundBank(const std::vector<SoundClipDef>& defs, int sampleRate, bool render) {
  for (const auto& d : defs)
    clips_.insert_or_assign(d.name, render ? synthesize(d, sampleRate) : unrendered(d, sampleRate));
}

const SoundClip* SoundBank::find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

std::shared_ptr<const SoundBank> SoundBank::load(Assets& assets, int sampleRate, bool render) {
  struct Cached {
    std::string file;
    std::filesystem::file_time_type stamp;
    int rate = 0;
    bool render = true;
    std::shared_ptr<const SoundBank> bank;
  };
  // Shared by all calls and not locked here; holding the bank by shared_ptr keeps it alive between
  // loads.
  static Cached cache;

  std::string error;
  const DataAsset* data = assets.findData("sounds", &error);
  if (!data) {
    spdlog::error("{}; add assets/data/sounds.json to hear the game (running silent)", error);
    // Failures return a new empty bank and leave the cache alone, so the next load tries again.
    return std::make_shared<SoundBank>();
  }
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(data->file, ec);
  // Without a readable time stamp a change could not be noticed, so such a bank is neither reused
  // nor stored.
  const bool fromFile = !ec;
  if (fromFile && cache.bank && cache.file == data->file && cache.stamp == stamp &&
      cache.rate == sampleRate && cache.render == render)
    return cache.bank;

  auto defs = parseSounds(data->json, data->file, &error);
  if (!defs) {
    spdlog::error("{}; fix the sounds file (running silent until then)", error);
    return std::make_shared<SoundBank>();
  }
  auto bank = std::make_shared<const SoundBank>(*defs, sampleRate, render);
  if (fromFile) cache = {data->file, stamp, sampleRate, render, bank};
  return bank;
}

}  // namespace tp
