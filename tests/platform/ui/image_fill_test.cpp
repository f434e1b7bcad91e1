// Fill bars and round timers: the part of an image a fill amount keeps.
#include <gtest/gtest.h>

#include "platform/ui/ui_geometry.h"

namespace tp {
namespace {

struct FillCase {
  const char* name;
  ImageShape shape;
  FillMethod method;
  // The edge the fill starts from, read according to the method: 0 left and 1 right for
  // Horizontal, 0 bottom and 1 top for Vertical, 0 bottom, 1 right and 2 top for Radial360.
  int origin;
  bool clockwise;
  float amount;
  float fraction;  ///< of the whole shape's area
  float tolerance;
  Vec2 side;  ///< the sign the kept part's centroid lies at from the centre (0: centred)
};

// gtest prints the case by its name (not its bytes) in the test list and in failures
inline void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.name;
}
class ImageFill : public ::testing::TestWithParam<FillCase> {};

// Measures the kept triangles against a full fill of the same outline, so a circle is compared
// with its own polygon and not with the ideal area. The centroid then shows that the right side
// was kept, which the area alone cannot tell.
TEST_P(ImageFill, KeepsTheRightPartOfTheShape) {
  const FillCase& c = GetParam();
  // The rectangle is centred on the origin, so the sign of a centroid coordinate directly names
  // the side it lies on.
  const UiRect r{{-50, -50}, {50, 50}};
  std::vector<Vec2> outline, tris, whole, scratch;
  shapeOutline(c.shape, r, 20, outline);
  fillTriangles(outline, r, FillMethod::None, 0, true, 1, whole, scratch);
  fillTriangles(outline, r, c.method, c.origin, c.clockwise, c.amount, tris, scratch);
  const float full = trianglesArea(whole);
  EXPECT_NEAR(trianglesArea(tris) / full, c.fraction, c.tolerance);
  // An empty fill has no centroid, and the division by area below would be by zero.
  if (tris.empty()) return;
  Vec2 centroid{0};
  float area = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
    // Half the cross product of two edges is the triangle's area; abs makes the winding order
    // irrelevant.
    const float a = std::abs(u.x * v.y - u.y * v.x) / 2;
    centroid += a * (tris[i] + tris[i + 1] + tris[i + 2]) / 3.0f;
    area += a;
  }
  centroid /= area;
  // The margin of 2 units separates a real lean from a centred part. A clockwise quarter from the
  // top keeps the upper right 50x50 square, with its centroid at (25, 25). The circle at 0.97
  // lacks only a thin slice, which shifts its centroid by about 1, so it still counts as centred.
  for (int k = 0; k < 2; ++k) {
    if (c.side[k] > 0) {
      EXPECT_GT(centroid[k], 2) << "axis " << k;
    } else if (c.side[k] < 0) {
      EXPECT_LT(centroid[k], -2) << "axis " << k;
    } else {
      EXPECT_NEAR(centroid[k], 0, 2) << "axis " << k;
    }
  }
}

// WholeRect passes an amount of 0.2 yet expects the full area, because FillMethod::None ignores
// the amount. The circle cases get a looser tolerance than the rectangles.
INSTANTIATE_TEST_SUITE_P(
    Table, ImageFill,
    ::testing::Values(
        FillCase{"WholeRect", ImageShape::Rect, FillMethod::None, 0, true, 0.2f, 1, 1e-5f, {0, 0}},
        FillCase{
            "BarFromLeft", ImageShape::Rect, FillMethod::Horizontal, 0, true, 0.3f, 0.3f, 1e-4f, {-1, 0}},
        FillCase{
            "BarFromRight", ImageShape::Rect, FillMethod::Horizontal, 1, true, 0.3f, 0.3f, 1e-4f, {1, 0}},
        FillCase{"BarFromBottom",
                 ImageShape::RoundedRect,
                 FillMethod::Vertical,
                 0,
                 true,
                 0.5f,
                 0.5f,
                 1e-3f,
                 {0, -1}},
        FillCase{"BarFromTop", ImageShape::Rect, FillMethod::Vertical, 1, true, 0.25f, 0.25f, 1e-4f, {0, 1}},
        FillCase{"EmptyBar", ImageShape::Rect, FillMethod::Horizontal, 0, true, 0, 0, 0, {0, 0}},
        // A quarter and an eighth of a square swept from the top are exact by symmetry.
        FillCase{"QuarterClockwiseFromTop",
                 ImageShape::Rect,
                 FillMethod::Radial360,
                 2,
                 true,
                 0.25f,
                 0.25f,
                 1e-4f,
                 {1, 1}},
        FillCase{"QuarterAnticlockwiseFromTop",
                 ImageShape::Rect,
                 FillMethod::Radial360,
                 2,
                 false,
                 0.25f,
                 0.25f,
                 1e-4f,
                 {-1, 1}},
        FillCase{"EighthFromBottom",
                 ImageShape::Rect,
                 FillMethod::Radial360,
                 0,
                 true,
                 0.125f,
                 0.125f,
                 1e-4f,
                 {-1, -1}},
        FillCase{"ThreeQuartersFromRight",
                 ImageShape::Rect,
                 FillMethod::Radial360,
                 1,
                 true,
                 0.75f,
                 0.75f,
                 1e-4f,
                 {-1, -1}},
        FillCase{"TimerCircleAtThirty",
                 ImageShape::Circle,
                 FillMethod::Radial360,
                 2,
                 true,
                 0.3f,
                 0.3f,
                 0.01f,
                 {1, 1}},
        FillCase{"TimerCircleNearlyFull",
                 ImageShape::Circle,
                 FillMethod::Radial360,
                 2,
                 true,
                 0.97f,
                 0.97f,
                 0.01f,
                 {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// This plain test can share the ImageFill name because the table's cases are registered under the
// Table/ImageFill prefix.
TEST(ImageFill, FitAspectCentresASquareIconInAWideRect) {
  // The height is the limit: a 100x100 square fits, and the spare 100 units of width are split
  // into 50 on each side.
  const UiRect r = fitAspect({{0, 0}, {200, 100}}, 1);
  EXPECT_EQ(r.min, Vec2(50, 0));
  EXPECT_EQ(r.max, Vec2(150, 100));
}

}  // namespace
}  // namespace tp
