#pragma once
// How the autopilot's finger steers: the joystick drag that walks the character along a wanted
// direction on the ground. The character turns a drag (screen x, screen y) into the ground
// direction flat(view * (x, 0, y)) through the main camera's rotation `view`; this inverts that
// mapping, so the finger drags where a person would drag to walk towards the target on screen.

#include "platform/scene/math.h"

namespace tp {

/// The unit drag on screen (pixels' axes, y up) that walks along `ground` (x, z; y ignored) under
/// a camera turned by `view`; zero when `ground` is zero or the camera looks straight down its
/// own horizon so that no drag gives that direction.
Vec2 dragForGroundDirection(const Quat& view, const Vec3& ground);

/// The ground direction the character takes for the drag `drag` (the character's own mapping,
/// kept here so tests can check the inverse); zero when the drag gives none.
Vec3 groundDirectionForDrag(const Quat& view, const Vec2& drag);

}  // namespace tp
