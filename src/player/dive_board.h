#pragma once
// DiveBoard: a springboard on a quay. While a carrier's body stands on it, the board listens for
// that character's dive and bounces (plays its clip) when the dive starts.

#include "platform/anim/clip_player.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Character;

class DiveBoard : public Component {
 public:
  Ref<ClipPlayer> Anim;  ///< plays the bounce (its default clip); default the clip player on this object
  bool Ready = false;    ///< a carrier stands on the board and its dive is listened to

  static void describe(Schema<DiveBoard>& s) {
    s.field("Anim", &DiveBoard::Anim);
    s.method("PlayAnim", &DiveBoard::PlayAnim);
  }
  void onCreate() override;
  void onDestroy() override;
  void onCollisionEnter(Collider& other) override;
  void onCollisionExit(Collider& other) override;

  /// The dive started: bounce, stop listening.
  void PlayAnim();

 private:
  void stopListening();
  Ref<Character> diver_;
};

}  // namespace tp
