#pragma once
// AnimationPlayer: a small sign that shows, closes and pings through named clips of its clip
// player — the level badge, "new!" markers over stations. Showing plays the default clip from the
// start; closing plays Prefix + "_Close", whose last frame calls Deactive through a clip event;
// a ping plays Prefix + "_notif". The clip player owns the animation; this owns when it plays.

#include <string>

#include "platform/anim/clip_player.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class AnimationPlayer : public Component {
 public:
  std::string Prefix;    ///< clip name prefix: Prefix + "_Close", Prefix + "_notif"
  Ref<ClipPlayer> Anim;  ///< default: the clip player on the same object
  /// Game time (seconds) of the last disable. Re-enabling within 0.05 s of it does not restart the
  /// default clip, so a sign toggled off and on in one breath does not flicker.
  double pretime = -1e9;

  static constexpr double kReplayGap = 0.05;  ///< seconds

  static void describe(Schema<AnimationPlayer>& s) {
    s.field("Prefix", &AnimationPlayer::Prefix).field("Anim", &AnimationPlayer::Anim);
    s.method("Activate", &AnimationPlayer::Activate)
        .method("Notif", &AnimationPlayer::Notif)
        .method("Deactive", &AnimationPlayer::Deactive);
  }

  /// true: switches the object on (the default clip plays from onEnable); false: plays the close clip.
  void Activate(bool Active);
  /// Plays Prefix + "_notif" when the object is active and nothing is playing.
  void Notif();
  /// Switches the object off (the close clip's last frame calls it).
  void Deactive();
  bool IsActive() const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
};

}  // namespace tp
