#pragma once
// Worker: a hired hand that fishes at sea by itself. It is a carrier like the player — the same
// catch zone, hooking and wearing down (Carrier) — steered by a prioritised list of small tasks
// (AITask): every frame it runs the chosen task, then chooses the first task whose condition
// holds. With the order Nap, GoToStorage, FollowFish, Wander, GoToTank it walks to a random fishing
// area the player has reached, wanders there, chases what it hooks, carries a full load to its
// storage, and naps wherever it is while that storage is full.
//
// Its carrying capacity and walking speed are the worker upgrades' class-wide values
// (ShopButton_WCapcity::WorkerCapactity, ShopButton_WSpeed::WorkerSpeed) and follow every later
// purchase at once; its fishing level follows the player's. It never hooks a legendary kind.
// Nothing of it is saved: whether it is hired is its station's pay-to-unlock area's business.
//
// Found on the same object at onCreate: the Character, the WorkerData and the NavAgent (which
// only plans paths; keep it disabled in the template so the crowd never takes the body).

#include <vector>

#include "items/carrier.h"
#include "platform/scene/asset_refs.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"
#include "staff/ai_task.h"

namespace tp {

class Character;
class NavAgent;
class WorkerData;

class Worker : public Carrier {
 public:
  // ---- authored ----
  std::vector<Ref<AITask>> Tasks;  ///< the tasks in priority order
  AssetRef TypeData;               ///< item table for the legendary test; default the shared one
  Ref<SceneObject> CatchCol;       ///< the catch zone's object; default the CatchZone's

  static void describe(Schema<Worker>& s) {
    describeCarrier(s);
    s.field("Tasks", &Worker::Tasks)
        .field("TypeData", &Worker::TypeData)
        .field("CatchCol", &Worker::CatchCol);
    s.method("ActivateCol", &Worker::ActivateCol).method("CheckTasks", &Worker::CheckTasks);
  }

  // ---- reads ----
  AITask* CurrentTask() const { return CurrentTask_.get(); }
  WorkerData* Data() const { return Data_.get(); }
  Character* Char() const { return Char_.get(); }
  NavAgent* Agent() const { return Agent_.get(); }
  bool IsPlayer() const override { return false; }

  // ---- the task loop ----
  /// Starts the first task of Tasks whose condition holds; nothing changes when none does.
  void CheckTasks();
  /// Makes `Target` the current task and starts it, unless it already is.
  void StartTask(AITask* Target);
  void OnPlayerLevelUP(int level);
  /// Switches the catch zone on or off; off lets every fish in range and on the hook go.
  void ActivateCol(bool Activate);

  // ---- Carrier ----
  /// Never a legendary kind.
  bool HookCondition(IHookable* Hookable) override;
  /// Hooks as every carrier does, then chases the first hooked fish (none when none is hooked).
  void PickAFish() override;
  /// A full load (at capacity) sends the worker to its storage.
  bool PickItem(Item* item) override;
  /// A storage takes a fish: below capacity again, the worker may go back to sea.
  bool GetItems(ItemType type, Ref<Item>& TargetItem) override;

  void onCreate() override;
  void onStart() override;
  void tick() override;
  void onDestroy() override;

 private:
  void followHook();
  void setWalkSpeed(float speed);

  Ref<AITask> CurrentTask_;
  Ref<Character> Char_;
  Ref<WorkerData> Data_;
  Ref<NavAgent> Agent_;
  Subscription capacity_, speed_, level_;
};

}  // namespace tp
