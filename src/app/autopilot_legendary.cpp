/*
 * Answers the planner's questions about legendary fish by comparing what the player carries with
 * what the scene's active tanks take. worthCatching is the base test; preferUnshown narrows it to
 * kinds not on show or wanted by the tutorial. Once fish are carried, tanksToPour gives the zones
 * to bring them to, while carriesUntaken finds a kind that no active tank here takes. No state is
 * kept here between calls.
 */
#include "app/autopilot_legendary.h"

#include "core/item_type_data.h"
#include "fish/aquarium_legendary.h"
#include "fish/collection_book.h"
#include "platform/physics/trigger_zone.h"
#include "platform/scene/scene_object.h"
#include "player/player_controller.h"
#include "worlds/tutorial_manager.h"

namespace tp::autopilot_legendary {

bool isLegendary(ItemType kind) {
  ItemTypeData* t = ItemTypeData::Shared();
  return t && t->IsLegendary(kind);
}

bool worthCatching(ItemType kind) {
  const PlayerController* p = PlayerController::Instance();
  // Without a player the carried check is skipped and the tanks alone decide.
  if (p && p->ItemCount(kind) > 0) return false;
  // A tank without a CollectCol does not count: tanksToPour would have no zone to offer for its
  // fish.
  for (const Aquarium_legendary* tank : Aquarium_legendary::Active())
    if (tank->Takes(kind) && tank->CollectCol) return true;
  return false;
}

namespace {
// The scene's tutorial is at `tank`'s step ("dropdolphin": waiting for a legendary catch, or for
// its pouring).
bool tutorialWaitsOn(const Aquarium_legendary& tank) {
  const TutorialManager* tm = TutorialManager::Instance();
  if (!tm || !tm->ShowTutorial()) return false;
  // The index may lie outside the target list, so both ends are checked before it is used.
  const int i = tm->CurrentStepIndex();
  return i >= 0 && i < static_cast<int>(tm->TutorialTargets.size()) && tm->TutorialTargets[i].get() == &tank;
}
}  // namespace

bool preferUnshown(int fishingLevel, std::vector<PlanTarget>& fish) {
  return autopilot_world::preferSeaFish(
      fishingLevel,
      [](ItemType kind) {
        if (!isLegendary(kind) || !worthCatching(kind)) return false;
        // a tank whose tutorial step waits for a pouring wants one more, shown or not
        bool unshown = true;
        // A tank already holding the kind clears `unshown`, but the loop goes on, since a later
        // tank may be the one the tutorial waits on.
        for (const Aquarium_legendary* tank : Aquarium_legendary::Active())
          if (tank->Takes(kind)) {
            if (tutorialWaitsOn(*tank)) return true;
            if (tank->CountOf(kind) > 0) unshown = false;
          }
        return unshown;
      },
      fish);
}

bool hookedIsLegendary() {
  const PlayerController* p = PlayerController::Instance();
  if (!p) return false;
  // Empty references are skipped, so the first entry that still gives a fish decides.
  for (const CaughtFish& c : p->HookedFishes)
    if (const IHookable* f = c.get()) return isLegendary(f->itemType());
  return false;
}

void tanksToPour(std::vector<PlanTarget>& out) {
  const PlayerController* p = PlayerController::Instance();
  if (!p) return;
  for (Aquarium_legendary* tank : Aquarium_legendary::Active()) {
    TriggerZone* col = tank->CollectCol.get();
    if (!col) continue;
    int carried = 0;
    // Sums over the tank's kinds: 1 fish of one kind and 2 of another give an amount of 3.
    for (ItemType k : tank->TakenKinds()) carried += p->ItemCount(k);
    if (carried <= 0) continue;
    out.push_back({.object = Ref<SceneObject>(&col->object()),
                   .position = col->object().position(),
                   .arrive = 0.6f,
                   .amount = carried});
  }
}

bool carriesUntaken() {
  ItemTypeData* table = ItemTypeData::Shared();
  const PlayerController* p = PlayerController::Instance();
  if (!table || !p) return false;
  for (ItemType kind : table->LegendaryTypes) {
    if (p->ItemCount(kind) <= 0) continue;
    bool taken = false;
    for (const Aquarium_legendary* tank : Aquarium_legendary::Active()) taken = taken || tank->Takes(kind);
    if (!taken) return true;
  }
  return false;
}

bool pouring(const SceneObject& zone) {
  // Zones are matched by object address, so the caller must pass the CollectCol's own object, not
  // the tank's.
  for (const Aquarium_legendary* tank : Aquarium_legendary::Active())
    if (tank->CollectCol && &tank->CollectCol->object() == &zone) return tank->Depleting();
  return false;
}

int collected() {
  return static_cast<int>(CollectionBook::Load(nullptr).size());
}

}  // namespace tp::autopilot_legendary
