#pragma once
// CameraFocusManager: lends the camera for a few seconds to show something that just happened — a
// building opening, a newly revealed area, a bunch of buyers, the VIP. While it is lent the
// player is detached from input and stands still; when the time is up the camera comes back to
// the player and input returns. It sits on the camera rig beside the CameraController (class-wide
// Instance, set at onCreate).
//
// A request made while a panel is open waits: the last one is kept and runs AfterPanelDelay
// seconds after the panel closes. A request while a focus runs moves the camera to the new target
// at once; each request's own timer still ends the focus at its time. A target that goes away
// mid-focus ends it early. A panel opening mid-focus keeps the player detached until it closes.
// A scene change takes the rig with it: the next scene's camera starts on its player.

#include <functional>
#include <optional>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/type_registry.h"

namespace tp {

class CameraController;
class SceneObject;

class CameraFocusManager : public Component {
 public:
  static constexpr float OnFocusDelay = 0.5f;  ///< seconds from the start of a focus to its OnFocus
  static constexpr float SoftFactor = 2.5f;    ///< a focus moves this much slower than the follow

  Ref<CameraController> Controller;  ///< found on this object at onCreate
  float StartfollowSpeed = 0;        ///< the controller's authored FollowSpeed
  bool CanFocus = false;             ///< false while a panel is open
  float AfterPanelDelay = 0.2f;      ///< seconds after a panel closes before the waiting request runs

  static void describe(Schema<CameraFocusManager>& s) { s.order(-440); }

  static CameraFocusManager* Instance() { return instance_.get(); }

  /// Lends the camera to `Target` for `FocusDuration` seconds; `OnFocus` (may be empty) runs
  /// OnFocusDelay seconds after the focus starts. With a panel open the request waits for it.
  void SetTemporaryFocus(SceneObject* Target, std::function<void()> OnFocus, float FocusDuration,
                         float AfterPanelDelay);
  /// The camera back on the player, input back (unless a panel holds it).
  void FinishFocus();

  bool Focusing() const { return focusing_; }
  bool HasSavedFocus() const { return saved_.has_value(); }

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  void tick() override;

 private:
  struct Request {
    Ref<SceneObject> Target;
    std::function<void()> OnFocus;
    float FocusDuration = 0;
  };
  TimedRoutine FocusTimer(std::function<void()> onFocus, float duration);
  TimedRoutine AfterPanel(float delay);
  void OnOpenPanel(bool InPanel);
  void followPlayer();

  static inline Ref<CameraFocusManager> instance_;
  std::optional<Request> saved_;  ///< SavedTempFocus: the one request waiting for a panel
  Ref<SceneObject> focusTarget_;
  bool focusing_ = false;
};

}  // namespace tp
