#pragma once
// BuildingManager: an overworld building, the way into one world. Its entrance is the world gate
// (WorldSwitch) among its children. The building stays grey with a padlock on its door until its
// gate is bought and the player's fishing level reaches the gate's (tested once, one frame after
// start); buying the gate during play runs the opening: the camera visits, the padlock opens, the
// grey sweeps off over ColorDuration seconds, then the door opens. While open for entering, the
// door swings open when a carrier comes near and closes when it leaves. Nothing is saved here: the
// state follows from the gate's area and the player's level.

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_registry.h"

namespace tp {

class WorldSwitch;

class BuildingManager : public Component {
 public:
  // ---- authored ----
  float ColorDuration = 1;         ///< seconds of the grey-to-colour sweep, > 0
  std::string AnimPrefix;          ///< door clips: AnimPrefix + "_Open", AnimPrefix + "_Close"
  Ref<SceneObject> Graphics;       ///< the building model: its ClipPlayer plays the door clips
  Ref<Animator> DoorLock;          ///< the padlock (trigger "Open"); may be unset
  Ref<SceneObject> FocusPoint;     ///< where the camera looks during the opening
  Ref<SceneObject> EntrancePoint;  ///< where the player stands at the door; its forward faces -z
  Ref<ParticleSystem> StandPS;     ///< entrance highlight; may be unset

  // ---- found at onCreate ----
  std::vector<Ref<MeshRenderer>> BuildingMeshes;  ///< every mesh under Graphics
  Ref<ClipPlayer> Anim;                           ///< the clip player of Graphics
  Ref<WorldSwitch> Switch;                        ///< the first gate among the children

  static constexpr float kGreyScale = -13;  ///< "_GrayHeight" at full colour
  static constexpr float kFocusSeconds = 3;
  static constexpr float kFocusAfterPanels = 0.2f;
  static constexpr float kPadlockSeconds = 1.5f;  ///< from the padlock opening to the colour sweep

  static void describe(Schema<BuildingManager>& s) {
    s.field("ColorDuration", &BuildingManager::ColorDuration)
        .above(0)
        .field("AnimPrefix", &BuildingManager::AnimPrefix)
        .field("Graphics", &BuildingManager::Graphics)
        .field("DoorLock", &BuildingManager::DoorLock)
        .field("FocusPoint", &BuildingManager::FocusPoint)
        .field("EntrancePoint", &BuildingManager::EntrancePoint)
        .required()
        .field("StandPS", &BuildingManager::StandPS);
    s.method("OpenDoor", &BuildingManager::OpenDoor)
        .method("CloseDoor", &BuildingManager::CloseDoor)
        .method("JustUnlocked", &BuildingManager::JustUnlocked);
  }

  bool IsActive() const { return isActive_; }  ///< open for entering
  bool IsOpen() const { return isOpen_; }      ///< the door is open
  bool Opening() const { return routineRunning(opening_); }

  void SetLock(bool Lock);
  void OpenDoor();
  void CloseDoor();
  /// 0: fully grey; 1: no grey ("_GrayHeight" = Amount x -13 on every mesh).
  void SetGreyHeight(float Amount);
  /// The gate was bought: the opening routine.
  void JustUnlocked();
  /// One frame after start: locked unless the gate is paid and its level reached.
  void LateStart();

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  TimedRoutine Opening_();
  Subscription bought_;  // Switch->OnBuy
  RoutineHandle opening_;
  bool isActive_ = false;
  bool isOpen_ = false;
};

}  // namespace tp
