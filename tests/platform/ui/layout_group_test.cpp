// Rows, columns and grids: where the active children of a layout group are placed.
#include "ui_test_support.h"

namespace tp::test {
namespace {

enum class Kind { Row, Column, Grid };

struct GroupCase {
  const char* name;
  Kind kind;
  Alignment alignment;
  Vec2 mins[3];  ///< expected bottom-left corners of the three children, canvas units
};

// A 500x300 group at (100, 100) with padding left 20, top 15, bottom 5 and three children of
// 100x50, 80x50 and 120x50, spaced 10 apart (the grid has 100x50 cells in two columns).
// gtest prints the case by its name (not its bytes) in the test list and in failures
inline void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << c.name;
}
class LayoutGroups : public UiTest, public ::testing::WithParamInterface<GroupCase> {
 protected:
  LayoutGroup* make(Kind kind) {
    RectTransform* g = rect(canvas(), "Group", {350, 250}, {500, 300});
    LayoutGroup* group = nullptr;
    switch (kind) {
      case Kind::Row:
        group = g->object().addComponent<HorizontalLayoutGroup>();
        break;
      case Kind::Column:
        group = g->object().addComponent<VerticalLayoutGroup>();
        break;
      case Kind::Grid: {
        auto* grid = g->object().addComponent<GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 10};
        grid->constraint = GridConstraint::FixedColumnCount;
        grid->constraintCount = 2;
        group = grid;
        break;
      }
    }
    if (auto* h = dynamic_cast<HorizontalLayoutGroup*>(group)) h->spacing = 10;
    if (auto* v = dynamic_cast<VerticalLayoutGroup*>(group)) v->spacing = 10;
    group->padding = {.left = 20, .right = 0, .top = 15, .bottom = 5};
    const Vec2 sizes[3] = {{100, 50}, {80, 50}, {120, 50}};
    for (int i = 0; i < 3; ++i) kids[i] = rect(&g->object(), "Kid" + std::to_string(i), {0, 0}, sizes[i]);
    return group;
  }
  void expectMin(int i, Vec2 want) {
    const UiRect r = kids[i]->rect();
    EXPECT_NEAR(r.min.x, want.x, 1e-3f) << "child " << i;
    EXPECT_NEAR(r.min.y, want.y, 1e-3f) << "child " << i;
  }
  RectTransform* kids[3] = {};
};

TEST_P(LayoutGroups, PlacesChildrenInOrder) {
  const GroupCase& c = GetParam();
  LayoutGroup* g = make(c.kind);
  g->childAlignment = c.alignment;
  frame();  // the UI system lays out new groups on its own
  for (int i = 0; i < 3; ++i) expectMin(i, c.mins[i]);
  if (c.kind == Kind::Grid) {
    EXPECT_EQ(kids[2]->rect().size(), Vec2(100, 50));  // cells size the children
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutGroups,
    ::testing::Values(
        GroupCase{"RowUpperLeft", Kind::Row, Alignment::UpperLeft, {{120, 335}, {230, 335}, {320, 335}}},
        GroupCase{"RowCentred", Kind::Row, Alignment::MiddleCenter, {{200, 220}, {310, 220}, {400, 220}}},
        GroupCase{
            "ColumnUpperLeft", Kind::Column, Alignment::UpperLeft, {{120, 335}, {120, 275}, {120, 215}}},
        GroupCase{
            "ColumnLowerRight", Kind::Column, Alignment::LowerRight, {{500, 225}, {520, 165}, {480, 105}}},
        GroupCase{"GridUpperLeft", Kind::Grid, Alignment::UpperLeft, {{120, 335}, {230, 335}, {120, 275}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutGroups, InactiveChildrenAreSkippedAndReturnInPlace) {
  make(Kind::Row);
  frame();
  kids[1]->object().setActive(false);
  frame();
  expectMin(2, {230, 335});  // the third child closes the gap
  kids[1]->object().setActive(true);
  frame();
  expectMin(1, {230, 335});
  expectMin(2, {320, 335});
}

TEST_F(LayoutGroups, NewChildrenAreLaidOutAndSettingsNeedAnExplicitRebuild) {
  auto* row = static_cast<HorizontalLayoutGroup*>(make(Kind::Row));
  frame();
  RectTransform* extra = rect(&row->object(), "Extra", {999, 999}, {40, 50});
  frame();
  EXPECT_NEAR(extra->rect().min.x, 450, 1e-3f);  // after the third child: 320 + 120 + 10

  row->spacing = 0;  // same children, same size: nothing changes until asked
  frame();
  expectMin(1, {230, 335});
  row->rebuild();
  expectMin(1, {220, 335});
  expectMin(2, {300, 335});
}

}  // namespace
}  // namespace tp::test
