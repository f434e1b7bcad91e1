#pragma once
// CameraAnimManager: the intro of every world scene. A frame after the scene starts the camera
// waits high above the world (CameraStartPos, StartEuler); at the first touch it comes down to its
// play framing (its local pose on the rig as authored) along TransitionCurve, raising
// OnAnimateEnd once on the way (at 70 % of the descent). The very first time the game is played
// ("SeenMermaid", one key for the whole game) the first-time clip plays first; its event calls
// AnimateMermaid, which plays the mermaid's clip and brings the camera down 2 s later.
//
// The camera is the rig's child: the rig keeps following the player meanwhile, so the descent
// ends on the player wherever the first steps took them. Without a first-time clip the mermaid
// (if any) plays at once. One per scene (class-wide Instance, set at onCreate).

#include <string_view>

#include "platform/anim/clip_player.h"
#include "platform/scene/component.h"
#include "platform/scene/curve.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/touch_area.h"

namespace tp {

class CameraAnimManager : public Component {
 public:
  static constexpr std::string_view SeenKey = "SeenMermaid";
  static constexpr float RaiseAt = 0.7f;         ///< progress of the descent at which OnAnimateEnd is raised
  static constexpr float MermaidSeconds = 2.0f;  ///< from the mermaid's clip to the descent

  // ---- authored ----
  Vec3 CameraStartPos{0, 40, -30};                       ///< world position of the waiting camera
  Vec3 StartEuler{62, 0, 0};                             ///< its local rotation, degrees
  Ref<SceneObject> TargetCamera;                         ///< the camera, a child of the rig
  Curve TransitionCurve = Curve::linear(0, 0, 1.5f, 1);  ///< seconds → progress 0…1
  Ref<ClipPlayer> Mermaid;                               ///< the first-time intro character; may be absent
  Ref<ClipPlayer> Anim;                                  ///< the first-time intro clip; may be absent
  Ref<TouchArea> TouchInput;  ///< where the first touch comes from; default: the scene's first

  /// Raised once the intro camera is nearly down. Class-wide; subscribers remove themselves (a
  /// destroyed one is skipped), and it is emptied with every scene change.
  static inline Event<> OnAnimateEnd;

  static void describe(Schema<CameraAnimManager>& s) {
    s.field("CameraStartPos", &CameraAnimManager::CameraStartPos)
        .field("StartEuler", &CameraAnimManager::StartEuler)
        .field("TargetCamera", &CameraAnimManager::TargetCamera)
        .required()
        .field("TransitionCurve", &CameraAnimManager::TransitionCurve)
        .field("Mermaid", &CameraAnimManager::Mermaid)
        .field("Anim", &CameraAnimManager::Anim)
        .field("TouchInput", &CameraAnimManager::TouchInput);
    s.method("AnimateMermaid", &CameraAnimManager::AnimateMermaid);
  }

  static CameraAnimManager* Instance() { return instance_.get(); }

  /// The first-time clip's event: the mermaid plays, the camera comes down 2 s later.
  void AnimateMermaid();

  /// The play framing, remembered at set-up.
  const Vec3& BasePos() const { return basePos_; }
  const Quat& BaseRot() const { return baseRot_; }
  bool Waiting() const { return waiting_; }  ///< high above, waiting for the first touch
  bool Descending() const { return routineRunning(descent_); }

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  void SetUp();
  void onSceneChange() { OnAnimateEnd.clear(); }
  void FirstTouch();
  void onTouch(Vec2) { FirstTouch(); }
  void ComeDownRaising() { ComeDown(true); }
  void ComeDown(bool raise);
  TimedRoutine Descend(bool raise);
  void listen(bool on);

  static inline Ref<CameraAnimManager> instance_;
  Vec3 basePos_{0};
  Quat baseRot_{1, 0, 0, 0};
  bool waiting_ = false;
  RoutineHandle descent_;
};

}  // namespace tp
