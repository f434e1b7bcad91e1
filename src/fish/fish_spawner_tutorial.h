#pragma once
// FishSpawner_Tutorial: the tutorial step "catch NeededCount fish of the first kind". When the
// sequencer targets it (and once the player's fishing level reaches that kind's level) it puts its
// own untracked fish in the water, points at them one by one, and counts every rise of the player's
// carried count of the kind. It is no sea spawner: not listed in Spawners, deaf to level rises.
// The count so far is saved under "Catch_" + the kind's name (global).

#include <string>
#include <vector>

#include "core/i_tutorial_target.h"
#include "fish/fish_spawner.h"
#include "platform/scene/type_registry.h"

namespace tp {

class FishSpawner_Tutorial : public FishSpawner, public ITutorialTarget {
 public:
  // ---- authored ----
  int NeededCount = 3;  ///< fish of the first kind to catch
  std::string SfX;      ///< clip each tutorial fish plays while it swims; "" for none
  TutorialType TutType = TutorialType::Full;
  bool ForceJump = false;  ///< tutorial fish jump even where the tank forbids it
  std::string EventName_;  ///< step name for analytics

  static void describe(Schema<FishSpawner_Tutorial>& s) {
    s.base<FishSpawner>();
    s.field("NeededCount", &FishSpawner_Tutorial::NeededCount)
        .field("SfX", &FishSpawner_Tutorial::SfX)
        .field("TutType", &FishSpawner_Tutorial::TutType)
        .field("ForceJump", &FishSpawner_Tutorial::ForceJump)
        .field("_EventName", &FishSpawner_Tutorial::EventName_);
  }

  // ---- run-time ----
  std::vector<Ref<Fish>> SpawnedFishes;  ///< not yet caught, in spawn order
  Ref<Fish> CurrentFish;                 ///< the one the pointer shows
  int CurrentCollectCount = 0;
  int PreCount = 0;  ///< the player's last known count of the kind

  /// "Catch_" + the first kind's name; empty without Datas.
  std::string SaveKey() const;

  // ---- ITutorialTarget ----
  TutorialType Type() const override { return TutType; }
  Vec3 BasePoint() const override;
  std::string EventName() const override { return EventName_; }
  Vec2 PointerAreaSize() const override { return Vec2(1, 1); }
  Event<>& OnTutorialStart() override { return onTutorialStart_; }
  Event<>& OnTutorialComplete() override { return onTutorialComplete_; }
  void OnTutorialTargeted() override;
  void TutorialPrepare() override {}

  void CheckLevel(int Level);
  void FishCollected(Item* item);
  void CheckPlayerInventory(ItemType type, int count);
  void Save();

  void onCreate() override;
  void onDestroy() override;

 private:
  int neededLevel();
  void startStep();
  Event<> onTutorialStart_;
  Event<> onTutorialComplete_;
};

}  // namespace tp
