#pragma once
// OverWorldManager: the overworld, a map of buildings, one per world (Buildings[k] belongs to the
// world in scene k + 1). Arriving from a world, the player is placed inside the building of the
// world left, 7.5 m behind its entrance point and 1.5 m up; once the camera intro ends the door
// opens and the player walks out along the entrance's forward until past it on the z axis (the
// entrances face -z) and out of the building's gate trigger (kGateClearance beyond it, so a first
// step sideways does not brush it), then gets the controls back and that gate reacts again (to
// the next walk into it). A fresh
// start in the overworld (no world left) leaves everything as authored. Pay-to-unlock areas of the
// buildings show from their MinLevel.
//
// The overworld is a place, not a world: LevelLoad never stores it as the world to resume, and
// nothing here is saved.

#include <vector>

#include "economy/cash_area.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"
#include "worlds/building_manager.h"
#include "worlds/world_switch.h"

namespace tp {

/// One building of the overworld, held by value in its list.
struct Building {
  Ref<BuildingManager> Manager;  ///< door, entrance point and opening
  Ref<CashArea> Area;            ///< sells the building's gate; may be unset
  Ref<WorldSwitch> worldSwitch;  ///< the gate into the building's world
  int MinLevel = 0;              ///< fishing level from which Area shows

  static void describe(Fields<Building>& f) {
    f.field("Manager", &Building::Manager)
        .field("Area", &Building::Area)
        .field("worldSwitch", &Building::worldSwitch)
        .field("MinLevel", &Building::MinLevel);
  }
};

class OverWorldManager : public Component {
 public:
  // ---- authored ----
  std::vector<Building> Buildings;  ///< Buildings[k]: the world in scene k + 1
  Ref<SceneObject> CameraRig;       ///< moved with the player on arrival; default the main camera's object
  /// Seconds from the arrival to the walk-out when no camera intro plays (none raises
  /// OnAnimateEnd yet); the intro's end starts it sooner.
  float IntroSeconds = 0.6f;

  static constexpr float kBehind = 7.5f;  ///< metres behind the entrance point the player appears
  static constexpr float kAbove = 1.5f;   ///< metres above it
  /// Seconds after which a walk-out that has not passed the entrance ends anyway.
  static constexpr float kMaxWalkSeconds = 6;
  /// Metres the walk-out goes on past the point where the player left the gate's trigger.
  static constexpr float kGateClearance = 0.75f;

  static void describe(Schema<OverWorldManager>& s) {
    s.field("Buildings", &OverWorldManager::Buildings)
        .field("CameraRig", &OverWorldManager::CameraRig)
        .field("IntroSeconds", &OverWorldManager::IntroSeconds)
        .min(0);
    s.method("OnStart", &OverWorldManager::OnStart);
    s.check(&OverWorldManager::checkBuildings);
  }

  // ---- reads ----
  /// The building the player arrived at: clamp(PreLevel - 1, 0, count - 1); -1 without an arrival.
  int ArrivalIndex() const { return arrival_; }
  bool IsPlayerInMove() const { return inMove_; }
  const SceneObject* TargetPoint() const { return targetPoint_.get(); }
  /// The arrival building for `preLevel` among `count` buildings; -1 when preLevel <= 0 or none.
  static int ArrivalFor(int preLevel, int count);

  /// The camera intro has ended: the door opens and the walk-out begins. Once per arrival.
  void OnStart();

  void onStart() override;
  void tick() override;
  void onDestroy() override;

 private:
  static void checkBuildings(const OverWorldManager& m, LoadContext& ctx);
  void forceMove();
  Subscription intro_;  // CameraAnimManager::OnAnimateEnd
  Ref<SceneObject> targetPoint_;
  int arrival_ = -1;
  bool inMove_ = false;
  bool started_ = false;
  double walkUntil_ = 0;
  float clearZ_ = 0;  // the walk-out's z past the gate's trigger (+inf while it was never in it)
};

}  // namespace tp
