#pragma once
// AITask: one small behaviour of a hired worker — walk to a fishing area, wander in it, chase a
// hooked fish, carry the load to the storage, nap. The worker keeps its tasks in priority order;
// every frame it runs the chosen task and then chooses the first task whose condition holds
// (Worker::CheckTasks). A task is started only when it becomes the chosen one, never restarted
// while it stays chosen. Tasks share the worker's blackboard (WorkerData) and steer its Character;
// they own nothing of the worker.

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class Character;
class NavAgent;
class WorkerData;
class Worker;

class AITask : public Component {
 public:
  Event<> OnTaskFinish;  ///< nothing raises it; kept for tasks that may end by themselves

  /// Keeps the worker's character, blackboard and navigation agent; the worker calls it once, in
  /// list order, from its onStart.
  virtual void InitiateTask(Character* Char, WorkerData* Data, NavAgent* NavAgent);
  /// Whether the task wants to run now.
  virtual bool HasCondition() = 0;
  /// The task has just become the chosen one.
  virtual void StartTask() = 0;
  /// Every frame while it is the chosen one, before the next choice.
  virtual void UpdateTask() = 0;

 protected:
  /// Where the worker stands now (its character's object); the origin when it has none.
  Vec3 workerPosition() const;
  /// The worker the blackboard belongs to, or null.
  Worker* host() const;

  Ref<Character> Char;
  Ref<WorkerData> Data;
  Ref<NavAgent> NavAgent_;
};

}  // namespace tp
