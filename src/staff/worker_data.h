#pragma once
// WorkerData: a hired worker's blackboard — what its tasks know and tell each other: where it
// delivers, the fishing area it chose and whether it got there, the fish it chases and whether its
// load is full. The worker and its tasks write it; nothing of it is saved (a worker starts every
// scene afresh).

#include "economy/storage.h"
#include "items/carrier.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Item;
class TankCalculator;
class Worker;

class WorkerData : public Component {
 public:
  // ---- authored ----
  Ref<Storage> TargetStorage;  ///< where this worker delivers its catch

  // ---- shared by the tasks ----
  Ref<Worker> Host;                ///< set by the worker at its onCreate
  int FishingLevel = 0;            ///< the player's fishing level, followed live
  Event<Item*> OnFishCatch;        ///< every item the worker picks (no subscriber in the game)
  Ref<TankCalculator> TargetTank;  ///< the fishing area chosen last
  bool IsInTank = false;           ///< the worker has reached its fishing area
  CaughtFish HookTarget;           ///< the fish being chased; get() is null when none
  bool IsFilled = false;           ///< the load is full

  static void describe(Schema<WorkerData>& s) { s.field("TargetStorage", &WorkerData::TargetStorage); }
};

}  // namespace tp
