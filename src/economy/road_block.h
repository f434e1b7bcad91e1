#pragma once
// RoadBlock: a barrier across a path that stays while the player's fishing level is below
// MinLevel. It is never bought: the level is tested once, at start, so a block whose level is
// reached during play stays until the next scene load. While locked, a carrier touching it sees
// the locked notice with the level it needs. Nothing is saved.

#include "platform/render/world_label.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "ui/animation_player.h"

namespace tp {

class Collider;

class RoadBlock : public Component {
 public:
  // ---- authored ----
  int MinLevel = 1;                  ///< fishing level that removes the barrier, >= 0
  Ref<AnimationPlayer> LockNotif;    ///< the locked notice, shown while a carrier touches the block
  Ref<WorldLabel> Lock_txt;          ///< shows MinLevel; may be unset

  static void describe(Schema<RoadBlock>& s) {
    s.field("MinLevel", &RoadBlock::MinLevel)
        .min(0)
        .field("LockNotif", &RoadBlock::LockNotif)
        .field("Lock_txt", &RoadBlock::Lock_txt);
  }

  bool IsLocked() const { return IsLocked_; }

  void onStart() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  bool IsLocked_ = false;
};

}  // namespace tp
