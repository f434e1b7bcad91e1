#pragma once
// Every clip of the game by name, synthesised from assets/data/sounds.json when the audio starts
// (or, with no sound output, only measured: see SoundClip). The bank owns the samples; mixer voices
// point into it, so it outlives every voice that plays.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/sound_clip.h"

namespace tp {

class Assets;

class SoundBank {
 public:
  SoundBank() = default;
  /// `render` false keeps each clip's length only (nothing is synthesised).
  SoundBank(const std::vector<SoundClipDef>& defs, int sampleRate, bool render = true);

  const SoundClip* find(std::string_view name) const;
  const std::map<std::string, SoundClip, std::less<>>& clips() const { return clips_; }

  /// The bank for the assets' sounds.json. A missing or malformed file gives an empty bank and one
  /// error line naming the file, place and fix; the game then runs silent. The last bank made from
  /// an unchanged file is reused, so tests and scene reloads do not synthesise it again. With
  /// `render` false the clips are lengths only: for a run nobody hears.
  static std::shared_ptr<const SoundBank> load(Assets& assets, int sampleRate, bool render = true);

 private:
  std::map<std::string, SoundClip, std::less<>> clips_;
};

}  // namespace tp
