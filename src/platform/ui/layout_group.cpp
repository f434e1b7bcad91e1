/*
 * Positions a group's children in a row, a column or a grid. rebuildIfChanged() compares a hash of
 * the children and the group's size with the stored one, and rebuild() measures the children and
 * passes them to the subclass's place(). Each place() works out the corners and hands them to
 * put(), which writes the RectTransform. Coordinates have y pointing up, so the column and the
 * grid work downwards from their top edge.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/scene/type_registry.h"
#include "platform/ui/rect_transform.h"

namespace tp {

void UiPadding::describe(Fields<UiPadding>& f) {
  f.field("left", &UiPadding::left);
  f.field("right", &UiPadding::right);
  f.field("top", &UiPadding::top);
  f.field("bottom", &UiPadding::bottom);
}

// Padding, spacing, alignment and cell size are not part of the hash, so changing them alone does
// not trigger rebuildIfChanged(); rebuild() applies them directly.
size_t LayoutGroup::signature() const {
  // Which children take part and how big the group is: a change of either re-places them.
  size_t h = 1469598103934665603ull;
  auto mix = [&h](size_t v) { h = (h ^ v) * 1099511628211ull; };
  for (const SceneObject* c : object().children())
    if (const RectTransform* rt = c->activeInHierarchy() ? c->getComponent<RectTransform>() : nullptr;
        rt && !rt->ignoreLayout) {
      mix(std::hash<const void*>{}(c));
      mix(std::hash<float>{}(rt->sizeDelta.x));  // a child that grew or shrank in code moves the rest
      mix(std::hash<float>{}(rt->sizeDelta.y));
    }
  const Vec2 size = computeFrame(object()).rect.size();
  mix(std::hash<float>{}(size.x));
  mix(std::hash<float>{}(size.y));
  return h;
}

void LayoutGroup::rebuildIfChanged() {
  if (signature() != signature_) rebuild();
}

void LayoutGroup::rebuild() {
  signature_ = signature();
  const UiRect own = computeFrame(object()).rect;
  scratch_.clear();
  for (SceneObject* c : object().children()) {
    if (!c->activeInHierarchy()) continue;
    // The size is resolved against the group's rect before put() replaces the anchors, so a
    // stretched child keeps the size it had.
    if (auto* rt = c->getComponent<RectTransform>(); rt && !rt->ignoreLayout)
      scratch_.push_back({rt, rt->rectIn(own).size()});
  }
  const Vec2 size = own.size();
  // Measured from the group's own bottom-left corner, not in canvas coordinates, to match the zero
  // anchors that put() sets.
  const UiRect inner{{padding.left, padding.bottom}, {size.x - padding.right, size.y - padding.top}};
  place(scratch_, inner);
}

void LayoutGroup::put(RectTransform& child, Vec2 min, Vec2 size) {
  child.anchorMin = child.anchorMax = Vec2(0);
  child.sizeDelta = size;
  // The position refers to the pivot, not the corner: a minimum of (10, 0), size (100, 40) and
  // centred pivot give (60, 20).
  child.anchoredPosition = min + size * child.pivot;
}

void HorizontalLayoutGroup::place(std::vector<Child>& children, const UiRect& inner) {
  if (children.empty()) return;
  const Vec2 align = alignmentPoint(childAlignment);
  // One gap fewer than there are children. The empty check above also keeps this unsigned
  // subtraction from wrapping.
  float total = spacing * static_cast<float>(children.size() - 1);
  for (auto& c : children) {
    if (controlChildSize) c.size.y = inner.size().y;
    total += c.size.x;
  }
  // Three children 80 wide with spacing 10 total 260; in a width of 300 with align.x 0.5 the first
  // starts 20 in. Children that do not fit make the offset negative and overflow according to the
  // alignment.
  float x = inner.min.x + (inner.size().x - total) * align.x;
  for (auto& c : children) {
    const float y = inner.min.y + (inner.size().y - c.size.y) * align.y;
    put(*c.rect, {x, y}, c.size);
    x += c.size.x + spacing;
  }
}

void VerticalLayoutGroup::place(std::vector<Child>& children, const UiRect& inner) {
  if (children.empty()) return;
  const Vec2 align = alignmentPoint(childAlignment);
  float total = spacing * static_cast<float>(children.size() - 1);
  for (auto& c : children) {
    if (controlChildSize) c.size.x = inner.size().x;
    total += c.size.y;
  }
  // The bottom of the block plus its height gives the top edge, from which the first child hangs.
  float top = inner.min.y + (inner.size().y - total) * align.y + total;
  for (auto& c : children) {
    const float x = inner.min.x + (inner.size().x - c.size.x) * align.x;
    put(*c.rect, {x, top - c.size.y}, c.size);
    top -= c.size.y + spacing;
  }
}

const std::vector<std::pair<std::string, GridConstraint>>& EnumNames<GridConstraint>::entries() {
  static const std::vector<std::pair<std::string, GridConstraint>> e{
      {"Flexible", GridConstraint::Flexible},
      {"FixedColumnCount", GridConstraint::FixedColumnCount},
      {"FixedRowCount", GridConstraint::FixedRowCount}};
  return e;
}

void GridLayoutGroup::place(std::vector<Child>& children, const UiRect& inner) {
  if (children.empty()) return;
  const int n = static_cast<int>(children.size());
  const int count = std::max(constraintCount, 1);
  int cols = 1;
  switch (constraint) {
    case GridConstraint::Flexible:
      // Adding one gap to the width makes up for the last column having none: width 320, cell 100
      // and spacing 10 give 330 / 110 = 3 columns.
      cols = static_cast<int>(
          std::floor((inner.size().x + spacing.x) / std::max(cellSize.x + spacing.x, 1e-3f)));
      break;
    case GridConstraint::FixedColumnCount:
      cols = count;
      break;
    case GridConstraint::FixedRowCount:
      // Rounds up, so seven children in three rows need three columns.
      cols = (n + count - 1) / count;
      break;
  }
  // No more columns than children, so a short row is aligned by its real width.
  cols = std::clamp(cols, 1, n);
  const int rows = (n + cols - 1) / cols;
  const Vec2 block{cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  const Vec2 align = alignmentPoint(childAlignment);
  const Vec2 origin = inner.min + (inner.size() - block) * align;  // bottom-left of the block
  for (int i = 0; i < n; ++i) {
    const int col = i % cols, row = i / cols;
    // Row 0 is at the top. With two rows of height 50 and spacing 10 the block is 110 high, so the
    // rows start at 60 and 0 above its bottom.
    const Vec2 min{origin.x + col * (cellSize.x + spacing.x),
                   origin.y + block.y - (row + 1) * cellSize.y - row * spacing.y};
    put(*children[i].rect, min, cellSize);
  }
}

}  // namespace tp
