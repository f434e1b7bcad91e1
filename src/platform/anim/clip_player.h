#pragma once
// ClipPlayer: plays clips from assets/data/clips.json on its object, one at a time, with no
// blending (state machines and cross-fades are the Animator's job). The clips own the keys; this
// component owns the play position. AnimSystem advances it once per frame after the ticks; see
// clip.h for when events fire. A clip that does not loop stops on its last frame and keeps that pose.

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/anim_properties.h"
#include "platform/anim/clip.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"

namespace tp {

class ClipPlayer : public Component {
 public:
  std::vector<std::string> clips;  ///< clip names bound when the player starts; others bind on first play
  std::string defaultClip;         ///< what play() plays; "" means the first of `clips`
  bool playOnStart = true;         ///< play the default clip in onStart
  float speed = 1;                 ///< multiplies time; 0 freezes, below 0 counts as 0
  bool unscaledTime = false;       ///< true: runs on real time, so it plays on while the game is paused

  static void describe(Schema<ClipPlayer>& s) {
    s.field("clips", &ClipPlayer::clips);
    s.field("defaultClip", &ClipPlayer::defaultClip);
    s.field("playOnStart", &ClipPlayer::playOnStart);
    s.field("speed", &ClipPlayer::speed);
    s.field("unscaledTime", &ClipPlayer::unscaledTime);
    s.method("Play", &ClipPlayer::playByName);
    s.method("PlayDefault", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::play));
    s.method("Rewind", &ClipPlayer::rewind);
    s.method("Stop", &ClipPlayer::stop);
  }

  /// Restarts `name` from 0 and shows its first frame at once. Unknown names log and stop nothing.
  void play(std::string_view name);
  void play();  ///< the default clip
  /// Back to time 0 (the start pose at once); a playing clip plays on and fires its time-0 events again.
  void rewind();
  /// Holds the current pose.
  void stop();
  bool isPlaying() const { return playing_; }
  bool isPlaying(std::string_view name) const;
  /// Seconds into the current clip (wrapped when it loops).
  float time() const;
  /// The clip last played, null before any.
  const Clip* current() const { return current_ < 0 ? nullptr : bound_[current_].clip; }

  /// One of `clips` or the default clip has a scale track on this object (path ""): the object
  /// may start at scale 0 and be grown in by the clip, as a pop-up is (see registerScaleSetter).
  bool setsOwnScale() const;

  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  /// One frame; called by AnimSystem.
  void advance(float dt);

 private:
  struct Bound {
    const Clip* clip;
    std::vector<BoundProperty> props;  // parallel to clip->tracks; binding null when skipped
  };
  void playByName(std::string name) { play(name); }
  int bindClip(std::string_view name);
  void sample();

  std::vector<Bound> bound_;
  int current_ = -1;
  double time_ = 0;  // play time, growing without bound while looping
  bool fresh_ = false;
  bool playing_ = false;
  bool registered_ = false;
  unsigned serial_ = 0;  // bumped by every play, so event handlers that switch clips are noticed
};

}  // namespace tp
