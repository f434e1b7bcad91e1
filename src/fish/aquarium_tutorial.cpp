// Aquarium_Tutorial: the pouring step. Targeted, it starts at once; the next collect routine to
// finish (whatever it poured) completes it.
#include "fish/aquarium_tutorial.h"

#include <string>

#include "core/item_type_data.h"
#include "platform/scene/scene_object.h"

namespace tp {

Vec3 Aquarium_Tutorial::BasePoint() const {
  if (const SceneObject* point = TutorialPoint.get()) return point->position();
  return object().position();
}

std::string Aquarium_Tutorial::EventName() const {
  ItemTypeData* data = table();
  return "PourFish" + std::to_string(data ? data->GetLevel(FishType) : 0);
}

void Aquarium_Tutorial::OnTutorialTargeted() {
  IsInTutorial = true;  // set first: a routine ending inside the start handlers still completes it
  onTutorialStart_();
}

void Aquarium_Tutorial::OnFullDeplete() {
  if (!IsInTutorial) return;
  IsInTutorial = false;
  onTutorialComplete_();
}

}  // namespace tp
