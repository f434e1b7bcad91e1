#pragma once
// InputManager: turns the finger on the screen into steering. Where a touch goes down the joystick
// is placed; a touch held still for HoldInputTimeLimit is a hold; once the finger has moved
// DragMinDelta (squared, in screen-size units) from where it went down it drags, and every frame
// of dragging reports a direction on the ground plane (screen x -> world x, screen y -> world z)
// and a strength. A quick flick released before the drag threshold still gives one impulse.
//
// W/A/S/D, the arrows and a controller's stick and d-pad steer through the same callbacks: while
// one is pushed (and no finger is down) OnDrag(true) is raised once, Drag every frame with the
// push's screen direction (key_steering.h), and OnDrag(false) when it is let go. A touch takes over
// from the keys at once.
//
// The HUD's touch area calls TouchDown/TouchUp (authored bindings), so a press on a button never
// reaches the joystick. The manager owns the touch state; subscribers own what they do with it.
// One per scene: Instance() is set at onCreate (the type runs early, so others can subscribe then).

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"

namespace tp {

class JoyPad;

class InputManager : public Component {
 public:
  static InputManager* Instance() {
    return instance_.get();
  }  ///< the scene's manager, null when there is none

  // ---- authored ----
  float HoldInputTimeLimit = 1;    ///< seconds a touch must stay (not dragging) before OnHold(true)
  float DragMinDelta = 1;          ///< squared distance over min(screen w, h) before dragging begins
  bool DistanceSensitive = false;  ///< strength grows with the knob's distance instead of always 1

  // ---- callbacks, run synchronously in subscription order ----
  Event<bool> OnDrag;       ///< true when a touch begins, false when it ends
  Event<Vec3, float> Drag;  ///< unit direction on the ground plane and strength (0-1, 1.5 for a flick)
  Event<bool> OnHold;  ///< true once a still touch lasted HoldInputTimeLimit; false when it drags or ends

  // ---- state ----
  Ref<JoyPad> Pad;                    ///< the joystick among this object's children
  bool Touched = false;               ///< a touch is in progress
  bool StartDrag = false;             ///< the current touch has begun dragging
  float Dragtimer = 0;                ///< seconds the touch lasted before dragging, capped at the hold limit
  Vec3 DragStartPosition{0};          ///< pixels where the touch began (z = 0)
  float ScreenMultiplier = 1;         ///< min(screen width, height) in pixels, taken at onCreate
  float HandleRange = 0;              ///< (Pad.HandleRange / screen width)^2, taken at onStart
  bool HasTrigeredHoldInput = false;  ///< OnHold(true) fired for the current touch
  bool ForceTouch = false;            ///< the touch came from ForceTouchDown; its release is polled
  bool KeySteering = false;           ///< keys or a controller's stick are steering (no touch)

  static void describe(Schema<InputManager>& s) {
    s.order(-100);
    s.field("HoldInputTimeLimit", &InputManager::HoldInputTimeLimit);
    s.field("DragMinDelta", &InputManager::DragMinDelta);
    s.field("DistanceSensitive", &InputManager::DistanceSensitive);
    s.method("TouchDown", &InputManager::TouchDown);
    s.method("TouchUp", &InputManager::TouchUp);
    s.method("ForceTouchDown", &InputManager::ForceTouchDown);
    s.method("ResetInput", &InputManager::ResetInput);
  }
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  void tick() override;

  /// A touch begins at the pointer: OnDrag(true), the joystick jumps under the finger.
  void TouchDown();
  /// The touch ends: a flick impulse if it never dragged, OnDrag(false), OnHold(false) if it held.
  /// Nothing when no touch is in progress (it was reset, or the press began elsewhere).
  void TouchUp();
  /// Starts a touch from code or another control; its release is found by polling the pointer.
  void ForceTouchDown();
  /// Ends the current touch silently (control taken away): no callback fires.
  void ResetInput();

  /// The flick impulse's strength (above the 0-1 of dragging, so a flick moves further).
  static constexpr float kFlickStrength = 1.5f;
  /// Fraction of DragMinDelta a released touch must have moved to count as a flick.
  static constexpr float kFlickFraction = 0.3f;

 private:
  Vec3 pointer() const;
  Vec3 screenDelta(const Vec3& from, const Vec3& to) const;
  void steerByKeys();
  void endKeySteering();

 private:
  static inline Ref<InputManager> instance_;  // weak: null once the published one is destroyed
};

}  // namespace tp
