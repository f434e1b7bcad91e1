#pragma once
// RateStar: one star of the rate-us panel — its filled child and the little clip it plays when
// the rating reaches it.

#include "platform/anim/clip_player.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class RateStar : public Component {
 public:
  Ref<SceneObject> starChild;  ///< the filled star, shown when the rating reaches this star
  Ref<ClipPlayer> anim;        ///< its pop; may be absent

  static void describe(Schema<RateStar>& s) {
    s.field("starChild", &RateStar::starChild).field("anim", &RateStar::anim);
  }

  void PlayAnimation() {
    if (ClipPlayer* a = anim.get()) {
      a->rewind();
      a->play();
    }
  }
};

}  // namespace tp
