#pragma once
// UnlockGroup: a pay-to-unlock target that is a part of a world rather than one thing in it — a
// hall behind a door, say. Bought, it shows its Targets and hides what stood in their way (Hide:
// a barrier, a closed door); not bought, the reverse. The paying area owns whether it is bought;
// this only shows it, so nothing is saved here.

#include <vector>

#include "core/i_spendable.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "ui/hyper_audio_event.h"

namespace tp {

class SceneObject;

class UnlockGroup : public Component, public ISpendable {
 public:
  // ---- authored ----
  std::vector<Ref<SceneObject>> Targets;  ///< shown once bought
  std::vector<Ref<SceneObject>> Hide;     ///< shown until bought
  Ref<ParticleSystem> UnlockPS;           ///< played when bought; may be absent
  HyperAudioEvent Open_sfx;               ///< played when bought; empty plays nothing

  static void describe(Schema<UnlockGroup>& s) {
    s.field("Targets", &UnlockGroup::Targets)
        .field("Hide", &UnlockGroup::Hide)
        .field("UnlockPS", &UnlockGroup::UnlockPS)
        .field("Open_sfx", &UnlockGroup::Open_sfx);
    s.method("Unlock", &UnlockGroup::Unlock).method("JustUnlocked", &UnlockGroup::JustUnlocked);
  }

  bool Unlocked() const { return unlocked_; }

  // ---- ISpendable ----
  void Unlock(bool Active) override;
  void JustUnlocked() override;

 private:
  bool unlocked_ = false;
};

}  // namespace tp
