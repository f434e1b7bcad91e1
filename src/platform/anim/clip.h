#pragma once
// An animation clip as authored in assets/data/clips.json: a length, a loop flag, property tracks
// (keys of [time, value]) and events that call named methods on the animated object. Clips are
// shared, read-only data; ClipPlayer and Animator keep their own time and bound targets.
//
// Event timing, for every player of clips: an event fires once when playback passes its time, the
// frame's span being (previous time, new time] — or [0, new time] on the first frame after a play —
// so an event at 0 fires on the first frame, an event at the very end fires on the frame the clip
// ends, and a long frame fires every event it passes over, in time order. A looping clip fires
// its events once per cycle.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_properties.h"
#include "platform/scene/type_registry.h"

namespace tp {

enum class Interp { Linear, Smooth, Step };

struct ClipKey {
  float time = 0;  ///< seconds from the clip's start
  Vec4 value{0};   ///< a float in x, a Vec3 in xyz, a colour as rgba
};

struct ClipTrack {
  std::string path;                      ///< child path from the animated object, "" for itself
  const AnimBinding* binding = nullptr;  ///< never null in a loaded clip
  Interp interp = Interp::Linear;
  std::vector<ClipKey> keys;  ///< at least one, in time order

  /// Held at the first / last key outside the keys.
  Vec4 sample(float t) const;
};

struct ClipEvent {
  float time = 0;      ///< seconds, 0..length
  std::string method;  ///< a registered method of a component on the animated object
  MethodArg arg;       ///< none, an int, a float, a bool or a text
};

struct Clip {
  std::string name;
  float length = 0;  ///< seconds; above 0 when looping
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;  ///< in time order (authored order among equal times)

  /// The clip-local time of a play position that grows without bound: wrapped when looping, held
  /// at the end otherwise.
  float localTime(double t) const {
    if (loop) return static_cast<float>(std::fmod(std::max(t, 0.0), static_cast<double>(length)));
    return static_cast<float>(std::clamp(t, 0.0, static_cast<double>(length)));
  }

  /// Calls `fire(const ClipEvent&)` for each event in the span (from, to] of play time (from
  /// included when `includeFrom`), in time order, until `fire` returns false.
  template <class Fire>
  void eventsIn(double from, bool includeFrom, double to, Fire&& fire) const {
    if (events.empty() || to < from) return;
    auto inSpan = [&](double t) { return (t > from || (includeFrom && t >= from)) && t <= to; };
    if (!loop) {
      for (const auto& e : events)
        if (inSpan(e.time) && !fire(e)) return;
      return;
    }
    const double len = length;
    for (double k = std::floor(std::max(from, 0.0) / len); k * len <= to; k += 1)
      for (const auto& e : events)
        if (inSpan(k * len + e.time) && !fire(e)) return;
  }
};

/// Calls the event's method on every enabled component of `object` that has it; false when none did.
bool callClipEvent(const ClipEvent& e, SceneObject& object);

class ClipLibrary {
 public:
  /// Reads a clips document ({"clips": {name: clip}}). A malformed clip is left out and a track
  /// naming an unknown property is skipped; each problem is added to `problems` as
  /// "file: /json/path: what was expected".
  void load(const Json& doc, const std::string& file, std::vector<std::string>& problems);
  const Clip* find(std::string_view name) const;
  size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, Clip, std::less<>> clips_;
};

}  // namespace tp
