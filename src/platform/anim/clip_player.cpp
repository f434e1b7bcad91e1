/*
 * Plays one clip at a time on its object, writing the sampled tracks and firing the events passed.
 * A clip is bound once by bindClip, play() selects it and resets the clock, and advance() moves
 * the clock, writes the pose and then fires events. Event handlers may call back into the player,
 * so serial_ counts plays and lets advance() notice that a new one began.
 */
#include "platform/anim/clip_player.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/anim_system.h"
#include "platform/scene/assets.h"
#include "platform/scene/world.h"

namespace tp {

void ClipPlayer::onEnable() {
  // Without an animation system registered_ stays false, and onDisable then has nothing to undo.
  if (auto* sys = animSystemOf(world())) {
    sys->add(this);
    registered_ = true;
  }
}

void ClipPlayer::onDisable() {
  if (!registered_) return;
  if (auto* sys = world().system<AnimSystem>()) sys->remove(this);
  registered_ = false;
}

bool ClipPlayer::setsOwnScale() const {
  // The world's clips when the animation runs; `scene check` loads without systems, and then the
  // clips file is read here (its own problems are the file's check, not this object's).
  std::optional<ClipLibrary> read;
  const ClipLibrary* library = nullptr;
  if (AnimSystem* sys = world().system<AnimSystem>()) {
    library = &sys->clips();
  } else if (const DataAsset* d = world().assets().findData("clips")) {
    std::vector<std::string> problems;
    // `library` points into `read`, which therefore lives at function level and not inside this
    // branch.
    library = &read.emplace();
    read->load(d->json, d->file, problems);
  }
  if (!library) return false;
  const auto scales = [library](std::string_view name) {
    const Clip* clip = library->find(name);
    return clip && std::ranges::any_of(clip->tracks, [](const ClipTrack& t) {
             return t.path.empty() && t.binding && t.binding->name == "scale";
           });
  };
  // defaultClip is tested separately because it need not be listed in `clips`.
  return std::ranges::any_of(clips, scales) || (!defaultClip.empty() && scales(defaultClip));
}

void ClipPlayer::onStart() {
  for (const auto& n : clips) bindClip(n);
  if (playOnStart) play();
}

// Returns an index into bound_, or -1 for an unknown clip. Binding the same name again returns the
// first result, so its properties are looked up once.
int ClipPlayer::bindClip(std::string_view name) {
  for (size_t i = 0; i < bound_.size(); ++i)
    if (bound_[i].clip->name == name) return static_cast<int>(i);
  AnimSystem* sys = world().system<AnimSystem>();
  const Clip* clip = sys ? sys->clips().find(name) : nullptr;
  if (!clip) {
    spdlog::warn("ClipPlayer on \"{}\": no clip \"{}\" in clips.json", object().name(), name);
    return -1;
  }
  // props runs parallel to clip->tracks, index for index. A track that fails to bind keeps its
  // slot, and sample() skips it.
  Bound b{clip, std::vector<BoundProperty>(clip->tracks.size())};
  for (size_t t = 0; t < clip->tracks.size(); ++t) {
    const ClipTrack& track = clip->tracks[t];
    std::string why;
    if (!bindProperty(object(), track.path, *track.binding, b.props[t], &why))
      spdlog::warn("ClipPlayer on \"{}\": clip \"{}\" track {} ({}): {}; the track is skipped",
                   object().name(), clip->name, t, track.binding->name, why);
  }
  bound_.push_back(std::move(b));
  return static_cast<int>(bound_.size()) - 1;
}

void ClipPlayer::play(std::string_view name) {
  const int i = bindClip(name);
  if (i < 0) return;
  current_ = i;
  time_ = 0;
  // Marks the next advance() as the first frame, so an event at time 0 is included. play() itself
  // writes the opening pose but fires no events.
  fresh_ = true;
  playing_ = true;
  ++serial_;
  sample();
}

void ClipPlayer::play() {
  const std::string& name = !defaultClip.empty() ? defaultClip : !clips.empty() ? clips.front() : defaultClip;
  if (name.empty()) {
    spdlog::warn("ClipPlayer on \"{}\": play() without a defaultClip or clips", object().name());
    return;
  }
  play(name);
}

// Leaves playing_ alone: a stopped player shows the first pose and stays stopped.
void ClipPlayer::rewind() {
  if (current_ < 0) return;
  time_ = 0;
  fresh_ = true;
  sample();
}

// Keeps current_ and time_, so the pose stays and time() still answers.
void ClipPlayer::stop() {
  playing_ = false;
}

bool ClipPlayer::isPlaying(std::string_view name) const {
  return playing_ && current() && current()->name == name;
}

float ClipPlayer::time() const {
  return current() ? current()->localTime(time_) : 0.0f;
}

// Needs a valid current_; its callers make sure of that.
void ClipPlayer::sample() {
  const Bound& b = bound_[current_];
  const float t = b.clip->localTime(time_);
  for (size_t i = 0; i < b.props.size(); ++i)
    if (b.props[i].binding) b.props[i].write(b.clip->tracks[i].sample(t));
}

void ClipPlayer::advance(float dt) {
  if (!playing_) return;
  const Clip& clip = *bound_[current_].clip;
  // Taken before anything changes, because a handler that calls play() overwrites time_, fresh_
  // and serial_ during the event loop.
  const double from = time_;
  const bool fresh = fresh_;
  const unsigned serial = serial_;
  time_ += dt * std::max(speed, 0.0f);
  fresh_ = false;
  const bool ends = !clip.loop && time_ >= clip.length;
  // Clamped before the events fire: at length 1, going from 0.9 by 0.2 stops at 1.0, and an event
  // at 1.0 is still in the span. A looping clip's time_ runs on to 1.1, and localTime wraps it.
  if (ends) time_ = clip.length;
  // The pose is written first, so handlers see the object as it stands at the new time.
  sample();
  clip.eventsIn(from, fresh, time_, [&](const ClipEvent& e) {
    if (!callClipEvent(e, object()))
      spdlog::warn("ClipPlayer on \"{}\": clip \"{}\" event at {}s: no enabled component has a method \"{}\"",
                   object().name(), clip.name, e.time, e.method);
    // Drops the remaining events once a handler has started another play or disabled this
    // component.
    return serial_ == serial && isActiveAndEnabled();
  });
  // A handler that played again keeps its new clip playing.
  if (ends && serial_ == serial) playing_ = false;
}

}  // namespace tp
