#pragma once
// StartResource: the one-time starting pile of a factory, SpawnCount items laid out on its own
// grid the first time the factory is unlocked; later starts keep only what the grid's save brings
// back. It is also a tutorial step: targeted, it points at the middle of the pile, and the first
// item picked up completes the step.
//
// Saved: the object's GUID + "_StartResource" (global int 1/0, default 0: the pile was laid out),
// written with the grid's count on the save broadcast, so a run killed before its first save
// lays the pile out again instead of losing it.

#include <string>

#include "core/i_tutorial_target.h"
#include "items/item_spawner_grid.h"
#include "platform/scene/event.h"
#include "platform/scene/type_registry.h"

namespace tp {

class StartResource : public ItemSpawner_grid, public ITutorialTarget {
 public:
  // ---- authored ----
  int SpawnCount = 1;  ///< items laid out, >= 0 (at most the grid's cells)
  bool Debug = false;  ///< lay out again at every start, whatever was saved
  std::string EventName_ = "StartResource";  ///< the step's name in analytics

  static constexpr const char* KeySuffix = "_StartResource";

  static void describe(Schema<StartResource>& s) {
    describeGrid(s);
    s.field("SpawnCount", &StartResource::SpawnCount)
        .min(0)
        .field("Debug", &StartResource::Debug)
        .field("_EventName", &StartResource::EventName_);
    s.method("Activate", &StartResource::Activate);
  }

  /// GUID + "_StartResource"; empty without a GUID.
  std::string StartKey() const;
  /// The pile has been laid out (in this run, or in a saved one).
  bool HasSpawned() const;

  /// Makes SpawnCount cells usable and restores the grid; the first time ever (or always with
  /// Debug) lays the pile out. Called by the factory whenever it is unlocked.
  void Activate();

  // ---- ItemSpawner_grid ----
  /// The base handling, then the step is complete.
  void ItemPicked(Item& item) override;

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutorialType::Full; }
  Vec3 BasePoint() const override { return Center; }
  std::string EventName() const override { return EventName_; }
  Vec2 PointerAreaSize() const override;
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  /// The pointer goes to the middle of the pile.
  void OnTutorialTargeted() override;
  void TutorialPrepare() override {}

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void saveSpawned();
  Vec3 Center{0};
  bool spawned_ = false;  // laid out in this run, not yet saved
  Subscription saveFlag_;  // LevelLoad::OnSaveData
  Event<> onTutorialStart_;
  Event<> onTutorialComplete_;
};

}  // namespace tp
