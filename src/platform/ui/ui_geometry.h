#pragma once
// The plane geometry behind images: a shape's outline as a convex polygon and the part of it a
// fill amount keeps (bars cut along an axis, round timers cut as a pie from the centre), as
// triangles. Pure functions on caller-owned buffers, so drawing allocates nothing per frame
// and tests can measure areas without a window.

#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/ui_types.h"

namespace tp {

/// The outline of `shape` filling `r`, counter-clockwise. Icons and rects give the four corners.
void shapeOutline(ImageShape shape, const UiRect& r, float cornerRadius, std::vector<Vec2>& out);

/// Triangles (three points each) covering the part of the convex `outline` inside `r` that the
/// fill keeps. FillMethod::None keeps the whole outline. `scratch` is working space.
void fillTriangles(const std::vector<Vec2>& outline, const UiRect& r, FillMethod method, int origin,
                   bool clockwise, float amount, std::vector<Vec2>& tris, std::vector<Vec2>& scratch);

/// The summed area of a triangle list.
float trianglesArea(const std::vector<Vec2>& tris);

/// The largest rect of aspect `aspect` (width / height) centred in `r`.
UiRect fitAspect(const UiRect& r, float aspect);

}  // namespace tp
