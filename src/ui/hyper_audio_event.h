#pragma once
// HyperAudioEvent: one sound of the game as authored data — which clip of sounds.json, on which
// channel (music or effects) and how loud. Shared events live by name in
// assets/data/sound_events.json ({"events": {"coin": {"clip": "coin", "clipType": "sfx", ...}}});
// a field of this type is written either as "sound:coin" (a shared event) or inline as
// {"clip": "coin", "clipType": "sfx", "volume": 0.8}. The event only describes the sound; the
// audio manager plays it.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/json_read.h"

namespace tp {

enum class ClipType { music = 0, sfx = 1 };

template <>
struct EnumNames<ClipType> {
  static const std::vector<std::pair<std::string, ClipType>>& entries();
};

struct HyperAudioEvent {
  std::string clip;                   ///< a clip name of sounds.json; "" plays nothing
  ClipType clipType = ClipType::sfx;  ///< music replaces the tune; sfx overlaps other effects
  float volume = 1;                   ///< 0-1; becomes the channel's volume when played

  /// Plays this sound through the audio manager; nothing when there is none (a scene opened
  /// without the loading scene) or the clip is empty.
  void PlayClip() const;

  /// The shared event of that name from assets/data/sound_events.json of the current world, or an
  /// empty event (and a log line naming the file and the name) when there is none.
  static HyperAudioEvent Named(std::string_view name);
  /// "" when the document is a sound table, else "/json/path: what was expected" (scene check).
  static std::string checkTable(const Json& doc);
};

/// "sound:Name" or an inline object {"clip", "clipType", "volume"}.
template <>
struct JsonRead<HyperAudioEvent> {
  static void read(const Json& j, HyperAudioEvent& out, LoadContext& ctx);
};

}  // namespace tp
