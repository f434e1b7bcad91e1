#pragma once
// WorldSwitch: a world gate — the trigger in front of a building or at a road exit that loads
// another scene when the player walks into it. It is bought like any pay-to-unlock target: its
// trigger (Col) is off until its area reports it paid, so HasPaid is "Col is enabled"; a gate no
// area sells keeps Col as authored. The player's fishing level must reach RequiredLevel: below it
// the wider relay zone around the gate shows the lock sign, plays Lock_sfx and raises
// OnLockEntrance (the door beside the gate plays its locked animation).
//
// The gate owns the level rule and the target; LevelLoad owns the scene change (it saves, and
// never stores the overworld as the world to resume). A target scene this build does not have is
// refused: the gate logs and stays where it is.

#include <string>

#include "core/i_spendable.h"
#include "platform/physics/collider.h"
#include "platform/render/world_label.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "ui/animation_player.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class WorldSwitch : public Component, public ISpendable {
 public:
  // ---- authored ----
  int RequiredLevel = 0;      ///< minimum fishing level to pass, >= 0
  Ref<AnimationPlayer> Lock;  ///< the lock sign shown while the level is too low; may be unset
  Ref<Collider> Col;          ///< the gate's trigger; enabled once the gate is paid
  Ref<WorldLabel> Locktext;   ///< shows RequiredLevel; may be unset
  HyperAudioEvent Lock_sfx;   ///< the gate refuses the player
  HyperAudioEvent Use_sfx;    ///< the gate is used
  bool ToOverworld = false;   ///< leads to the overworld (scene 7) instead of TargetScene
  int TargetScene = 1;        ///< the scene loaded when ToOverworld is false

  // ---- run-time ----
  Event<> OnBuy;           ///< the gate has just been bought (the overworld building plays its opening)
  Event<> OnLockEntrance;  ///< the player reached the gate below its level (the door plays "Locked")

  static void describe(Schema<WorldSwitch>& s) {
    s.field("RequiredLevel", &WorldSwitch::RequiredLevel)
        .min(0)
        .field("Lock", &WorldSwitch::Lock)
        .field("Col", &WorldSwitch::Col)
        .required()
        .field("Locktext", &WorldSwitch::Locktext)
        .field("Lock_sfx", &WorldSwitch::Lock_sfx)
        .field("Use_sfx", &WorldSwitch::Use_sfx)
        .field("ToOverworld", &WorldSwitch::ToOverworld)
        .field("TargetScene", &WorldSwitch::TargetScene)
        .min(0);
    s.method("CheckTriggerEnter", &WorldSwitch::CheckTriggerEnter)
        .method("CheckTriggerExit", &WorldSwitch::CheckTriggerExit)
        .method("TriggerActive", &WorldSwitch::TriggerActive);
    s.check(&WorldSwitch::checkTarget);
  }

  // ---- reads ----
  /// The player's fishing level is at least RequiredLevel.
  bool ReachedLevel() const;
  /// The gate is bought: its trigger is enabled.
  bool HasPaid() const;
  /// The gate reacts to the player (false while the player walks out of it on arrival).
  bool TriggerActivation() const { return triggerActivation_; }
  /// The scene the gate loads: the overworld, or TargetScene.
  int Destination() const;
  /// The player's body is inside Col (entered and not yet left). A gate re-armed while the player
  /// stands in it reacts only once the player has walked out and in again.
  bool PlayerInside() const { return playerInside_; }

  // ---- ISpendable ----
  void Unlock(bool Active) override;
  void JustUnlocked() override;

  // ---- operations ----
  void TriggerActive(bool Activation) { triggerActivation_ = Activation; }
  /// The wider relay zone: the player below the gate's level sees the lock.
  void CheckTriggerEnter(Collider& other);
  /// The wider relay zone: the player leaving closes the lock sign.
  void CheckTriggerExit(Collider& other);
  /// The player walks into Col (paid, reacting, level reached): the gate is used. Returns whether
  /// a scene change was asked for.
  bool Use();

  void onStart() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 protected:
  /// Runs just before the scene changes (the enter tutorial completes its step here).
  virtual void OnSwitch() {}

 private:
  static void checkTarget(const WorldSwitch& g, LoadContext& ctx);
  bool triggerActivation_ = true;
  bool playerInside_ = false;
};

}  // namespace tp
