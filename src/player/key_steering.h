#pragma once
// The joystick a keyboard or a controller gives. W/A/S/D and the arrows (a controller's d-pad
// arrives as the arrows) push fully in one of eight directions; the controller's left stick pushes
// as far as it is tilted. The result is on the touch joystick's screen axes (x right, y up the
// screen), so InputManager hands it on through the same OnDrag/Drag a finger uses and the
// character turns it by the camera exactly as it turns a drag.

#include "platform/scene/math.h"

namespace tp {

/// The push of the given keys and stick: a unit vector for keys (opposite keys cancel), else the
/// stick as it is (length 0-1); zero when nothing is pushed. Keys win over the stick.
Vec2 keyStick(bool up, bool down, bool left, bool right, Vec2 stick);
/// keyStick of what Input holds this frame.
Vec2 keyStickFromInput();

}  // namespace tp
