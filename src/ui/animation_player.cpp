/*
 * Ties a sign's clips to its object being switched on and off. Activate(false) only starts the
 * closing clip; the object goes off when Deactive is called.
 */
#include "ui/animation_player.h"

#include "platform/anim/clip_player.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/time/time.h"

namespace tp {

void AnimationPlayer::onCreate() {
  if (!Anim) Anim = getComponent<ClipPlayer>();
}

void AnimationPlayer::onEnable() {
  // Back on 0.03 s after a disable, the sign skips the rewind; the far negative start value lets
  // the first enable play.
  if (Time::time - pretime < kReplayGap) return;
  if (ClipPlayer* a = Anim.get()) {
    a->rewind();
    a->play();
  }
}

void AnimationPlayer::onDisable() {
  pretime = Time::time;
}

void AnimationPlayer::Activate(bool Active) {
  if (Active) {
    object().setActive(true);
    return;
  }
  if (ClipPlayer* a = Anim.get(); a && object().activeInHierarchy())
    a->play(Prefix + "_Close");
  else
    Deactive();  // nothing can play the close clip: just go
}

void AnimationPlayer::Notif() {
  if (!object().activeInHierarchy()) return;
  if (ClipPlayer* a = Anim.get(); a && !a->isPlaying()) a->play(Prefix + "_notif");
}

void AnimationPlayer::Deactive() {
  object().setActive(false);
}

bool AnimationPlayer::IsActive() const {
  return object().activeSelf();
}

}  // namespace tp
