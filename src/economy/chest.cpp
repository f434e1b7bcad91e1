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
  if (!TutorialLink::AdActivation()) {
    invoke(&Chest::Activate, retryDelay());
    return;
  }
  invoke(&Chest::Activate, SpawnDelay());
}

float Chest::retryDelay() const {
  // The shortest wait, halved: no draw from the game's one random stream while the tutorial holds
  // offers back, so a run of a seed keeps its path until the chest can show.
  return std::max(kMinRetry, SpawnDelayRange.x * 0.5f);
}

void Chest::Activate() {
  if (!TutorialLink::AdActivation()) {
    invoke(&Chest::Activate, retryDelay());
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
