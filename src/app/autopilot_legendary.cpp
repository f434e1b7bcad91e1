#include "app/autopilot_legendary.h"

#include "core/item_type_data.h"
#include "fish/aquarium_legendary.h"
#include "fish/collection_book.h"
#include "platform/physics/trigger_zone.h"
#include "platform/scene/scene_object.h"
#include "player/player_controller.h"

namespace tp::autopilot_legendary {

bool isLegendary(ItemType kind) {
  ItemTypeData* t = ItemTypeData::Shared();
  return t && t->IsLegendary(kind);
}

bool worthCatching(ItemType kind) {
  const PlayerController* p = PlayerController::Instance();
  if (p && p->ItemCount(kind) > 0) return false;
  for (const Aquarium_legendary* tank : Aquarium_legendary::Active())
    if (tank->Takes(kind) && tank->CollectCol) return true;
  return false;
}

void tanksToPour(std::vector<PlanTarget>& out) {
  const PlayerController* p = PlayerController::Instance();
  if (!p) return;
  for (Aquarium_legendary* tank : Aquarium_legendary::Active()) {
    TriggerZone* col = tank->CollectCol.get();
    if (!col) continue;
    int carried = 0;
    for (ItemType k : tank->TakenKinds()) carried += p->ItemCount(k);
    if (carried <= 0) continue;
    out.push_back({.object = Ref<SceneObject>(&col->object()),
                   .position = col->object().position(),
                   .arrive = 0.6f,
                   .amount = carried});
  }
}

bool pouring(const SceneObject& zone) {
  for (const Aquarium_legendary* tank : Aquarium_legendary::Active())
    if (tank->CollectCol && &tank->CollectCol->object() == &zone) return tank->Depleting();
  return false;
}

int collected() {
  return static_cast<int>(CollectionBook::Load(nullptr).size());
}

}  // namespace tp::autopilot_legendary
