#include "economy/chest.h"

#include <algorithm>

#include "core/tutorial_link.h"
#include "platform/scene/scene_object.h"
#include "platform/time/random.h"

namespace tp {

float Chest::SpawnDelay() const {
  return Random::range(SpawnDelayRange.x, std::max(SpawnDelayRange.x, SpawnDelayRange.y));
}

void Chest::onStart() {
  if (SceneObject* t = TargetObject.get()) t->setActive(false);
  invoke(&Chest::Activate, SpawnDelay());
}

void Chest::Activate() {
  if (!TutorialLink::AdActivation()) {
    invoke(&Chest::Activate, SpawnDelay() * 0.5f);
    return;
  }
  if (SceneObject* t = TargetObject.get()) t->setActive(true);
}

void Chest::AddCallBack(bool Succes) {
  ADMoney::AddCallBack(Succes);
  cancelInvoke(&Chest::Activate);  // one showing pending at a time
  invoke(&Chest::Activate, SpawnDelay());
}

}  // namespace tp
