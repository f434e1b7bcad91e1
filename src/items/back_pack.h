#pragma once
// BackPack: the backpack model hanging on the player's body. It keeps its authored offset when the
// body turns while it is away, shakes ("Collect") when something lands in it, and can fall off as a
// loose body (Dekinematic). The body it hangs on owns the pose; this only re-seats itself.

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Animator;
class ClipPlayer;
class Rigidbody;

class BackPack : public Component {
 public:
  // ---- authored ----
  Ref<SceneObject> PlayerObject;  ///< the character body it hangs on; default its parent

  // ---- found at onCreate ----
  Ref<Animator> Anim;     ///< state machine with a "Collect" state, if any
  Ref<ClipPlayer> Clips;  ///< or a clip player with a "Collect" clip
  Ref<Rigidbody> rb;
  Vec3 StartLocal{0};  ///< local position at onCreate

  static void describe(Schema<BackPack>& s) {
    s.field("PlayerObject", &BackPack::PlayerObject);
    s.method("Collect", &BackPack::Collect).method("Dekinematic", &BackPack::Dekinematic);
  }

  /// Restarts the "Collect" animation from time 0 (nothing without an animation).
  void Collect();
  /// Lets the backpack fall as a loose body.
  void Dekinematic();

  void onCreate() override;
  void onEnable() override;
};

}  // namespace tp
