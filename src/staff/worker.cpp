/*
 * Runs a worker as a carrier driven by a task list. Each tick refreshes the chased fish, updates
 * the current task and then picks again from the list, so tasks never call each other but meet
 * through WorkerData. The overrides of the carrier's picking and giving keep that data's hook
 * target and full flag in step with the real load.
 */
#include "staff/worker.h"

#include "core/item_type_data.h"
#include "economy/shop_button_values.h"
#include "items/item.h"
#include "platform/nav/nav_agent.h"
#include "platform/scene/scene_object.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "staff/worker_data.h"

namespace tp {

void Worker::onCreate() {
  Carrier::onCreate();
  Data_ = getComponent<WorkerData>();
  if (WorkerData* d = Data_.get()) d->Host = this;
  Char_ = getComponent<Character>();
  Agent_ = getComponent<NavAgent>();  // disabled components are found too
  if (!CatchCol)
    if (TriggerZone* z = CatchZone.get()) CatchCol = &z->object();
}

// The present upgrade values are read as well as subscribed to, so purchases made before this
// worker started count too. The level and the tasks' references are set before CheckTasks, because
// the first choice of a task may already depend on them.
void Worker::onStart() {
  InventoryCapacity = ShopButton_WCapcity::WorkerCapactity;
  capacity_ = ShopButton_WCapcity::OnCapacityIncrease.subscribe<Worker>(this, &Worker::SetCapacityAmount);
  if (Character* c = Char_.get()) c->SetSpeed(ShopButton_WSpeed::WorkerSpeed);
  speed_ = ShopButton_WSpeed::OnSpeedIncrease.subscribe(this, &Worker::setWalkSpeed);
  PlayerController* player = PlayerController::Instance();
  OnPlayerLevelUP(player ? player->FishingLevel : 0);
  if (player) level_ = player->OnFishingLevelIncrease.subscribe(this, &Worker::OnPlayerLevelUP);
  for (const Ref<AITask>& t : Tasks)
    if (AITask* task = t.get()) task->InitiateTask(Char_.get(), Data_.get(), Agent_.get());
  CheckTasks();
}

void Worker::onDestroy() {
  capacity_.reset();
  speed_.reset();
  level_.reset();
  Carrier::onDestroy();
}

void Worker::tick() {
  Carrier::tick();
  // Fish also leave the hook without a new pick (let go when the load is full, caught by another
  // carrier, pooled): the chase follows the hooked list as it is now.
  followHook();
  // The update comes before the choice, so a task chosen in this tick gets its first UpdateTask in
  // the next one.
  if (AITask* t = CurrentTask_.get()) t->UpdateTask();
  CheckTasks();
}

// The search starts at the top every time, so an earlier task displaces the running one as soon as
// its condition holds. When no condition holds, the current task keeps running.
void Worker::CheckTasks() {
  for (const Ref<AITask>& t : Tasks)
    if (AITask* task = t.get(); task && task->HasCondition()) {
      StartTask(task);
      return;
    }
}

void Worker::StartTask(AITask* Target) {
  // Called every tick with the same winner; without this test a wandering worker would re-aim each
  // frame.
  if (!Target || Target == CurrentTask_.get()) return;
  CurrentTask_ = Target;
  Target->StartTask();
}

void Worker::OnPlayerLevelUP(int level) {
  FishingLevel = level;
  if (WorkerData* d = Data_.get()) d->FishingLevel = level;
}

void Worker::setWalkSpeed(float speed) {
  if (Character* c = Char_.get()) c->SetSpeed(speed);
}

void Worker::ActivateCol(bool Activate) {
  // the carrier's own switch also lets hooked fish go: a napping worker must not keep them
  SetCatchZoneActive(Activate);
  if (SceneObject* col = CatchCol.get()) col->setActive(Activate);
  // Cleared here rather than at the next followHook, since CheckTasks may run before then.
  if (!Activate)
    if (WorkerData* d = Data_.get()) d->HookTarget = {};
}

bool Worker::HookCondition(IHookable* Hookable) {
  if (!Hookable) return false;
  ItemTypeData* table = TypeData ? ItemTypeData::For(TypeData) : ItemTypeData::Shared();
  // Without an item table no kind can be told legendary, so all may be hooked.
  return !table || !table->IsLegendary(Hookable->itemType());
}

void Worker::PickAFish() {
  Carrier::PickAFish();
  followHook();
}

void Worker::followHook() {
  WorkerData* d = Data_.get();
  if (!d) return;
  IHookable* first = HookedFishes.empty() ? nullptr : HookedFishes.front().get();
  if (d->HookTarget.get() == first) return;
  d->HookTarget = first ? HookedFishes.front() : CaughtFish{};
}

bool Worker::PickItem(Item* item) {
  const bool picked = Carrier::PickItem(item);
  if (!picked) return false;
  if (WorkerData* d = Data_.get()) {
    // Subscribers run before IsFilled is updated; with a capacity of 3, the third fish sets it
    // just after.
    if (!d->OnFishCatch.empty()) d->OnFishCatch(item);
    if (InventoryItems >= InventoryCapacity) d->IsFilled = true;
  }
  return true;
}

bool Worker::GetItems(ItemType type, Ref<Item>& TargetItem) {
  const bool taken = Carrier::GetItems(type, TargetItem);
  // Depends on the count alone, not on whether this call took anything.
  if (InventoryItems < InventoryCapacity)
    if (WorkerData* d = Data_.get()) d->IsFilled = false;
  return taken;
}

}  // namespace tp
