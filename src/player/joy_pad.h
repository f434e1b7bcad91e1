#pragma once
// JoyPad: the on-screen joystick — a base placed where the finger went down, a knob that follows the
// finger within the base and a glow arrow turned towards the knob. InputManager drives it; the
// rect transforms own where things are drawn. Positions handed in and out are screen pixels
// (origin bottom-left); the rects are moved in their canvas's units. The joystick assumes its
// parents are neither scaled nor rotated below the screen canvas.

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/rect_transform.h"

namespace tp {

class JoyPad : public Component {
 public:
  Ref<RectTransform> RectT;   ///< the base; default the rect transform on this object
  Ref<RectTransform> Handle;  ///< the knob, a child of the base anchored at its centre
  Ref<SceneObject> Glow;      ///< the arrow; its up axis is turned towards the knob (optional)
  /// How far the knob may leave the centre, screen pixels: half the base width minus half the knob
  /// width, measured at onCreate.
  float HandleRange = 0;
  float HandleFollowSpeed = 35;  ///< canvas units per second of the knob and of the following base
  bool Follow = true;            ///< the base follows a finger dragged beyond HandleRange

  static void describe(Schema<JoyPad>& s) {
    s.field("RectT", &JoyPad::RectT);
    s.field("Handle", &JoyPad::Handle);
    s.field("Glow", &JoyPad::Glow);
    s.field("HandleFollowSpeed", &JoyPad::HandleFollowSpeed);
    s.field("Follow", &JoyPad::Follow);
    s.method("SetFollow", &JoyPad::SetFollow);
    s.method("Reset", &JoyPad::Reset);
  }
  void onCreate() override;

  /// The joystick centre (the base's centre), screen pixels, z = 0.
  Vec3 Pos() const;
  /// The base jumps so that its centre is under `p` (pixels); the knob returns to the centre.
  void SetPosition(const Vec3& p);
  /// One frame of the knob following the finger at `p` (pixels); drags the base along when the
  /// finger is beyond the rim and Follow is on.
  void SetHandlePosition(const Vec3& p);
  /// Back to rest: the base snaps back onto its authored rectangle (as it was at onCreate), the
  /// knob to the centre, the glow up.
  void Reset();
  /// Turns the glow's up axis along `d` (x, y on screen).
  void SetGlowDirection(const Vec3& d);
  void SetFollow() { Follow = !Follow; }
  /// Moves from p1 towards p2 by at most `speed`, never past p2.
  static Vec3 ConstSpeedInterpolation(const Vec3& p1, const Vec3& p2, float speed);

  /// Screen pixels per canvas unit of the joystick's canvas (1 without a canvas).
  float pixelsPerUnit() const;
  /// The knob's offset from the centre, screen pixels.
  Vec2 handleOffset() const;

 private:
  void moveBase(Vec2 pixels);
  Vec2 restPosition_{0}, restSize_{0};  // the base's authored anchoredPosition and sizeDelta
};

}  // namespace tp
