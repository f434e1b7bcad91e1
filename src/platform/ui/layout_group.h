#pragma once
// Layout groups place the active children of their object in a row, a column or a grid inside
// their own rect (shop lists, upgrade rows, the item grid); a child marked ignoreLayout is left out
// and left where it is. They write the children's RectTransforms (point anchors at the group's
// bottom-left), so the children's fields hold the result. A rebuild happens on rebuild(), and by
// the UI system whenever the set of children taking part, their sizes or the group's size changed.

#include <cstddef>

#include "platform/scene/type_registry.h"
#include "platform/ui/ui_types.h"

namespace tp {

class RectTransform;

struct UiPadding {
  float left = 0, right = 0, top = 0, bottom = 0;  ///< canvas units
  static void describe(Fields<UiPadding>& f);
};

class LayoutGroup : public Component {
 public:
  UiPadding padding;
  Alignment childAlignment = Alignment::UpperLeft;  ///< where the block of children sits

  /// The shared fields, described on each concrete group (the base is not a component of its own).
  template <class D>
  static void describeGroup(Schema<D>& s) {
    s.field("padding", static_cast<UiPadding D::*>(&LayoutGroup::padding));
    s.field("childAlignment", static_cast<Alignment D::*>(&LayoutGroup::childAlignment));
    s.method("Rebuild", static_cast<void (D::*)()>(&LayoutGroup::rebuild));
  }

  /// Places the children now.
  void rebuild();
  /// Rebuilds when the active children or the group's size differ from the last rebuild.
  void rebuildIfChanged();

 protected:
  struct Child {
    RectTransform* rect;
    Vec2 size;
  };
  /// Places `children` (active, in sibling order, sizes as they are) inside `inner` (group rect
  /// minus padding, relative to the group rect's bottom-left corner).
  virtual void place(std::vector<Child>& children, const UiRect& inner) = 0;
  /// Writes a child's placement: its bottom-left corner and size, relative to the group rect.
  static void put(RectTransform& child, Vec2 min, Vec2 size);

 private:
  size_t signature() const;
  size_t signature_ = 0;
  std::vector<Child> scratch_;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;              ///< canvas units between neighbours
  bool controlChildSize = false;  ///< children take the full inner height
  static void describe(Schema<HorizontalLayoutGroup>& s) {
    describeGroup(s);
    s.field("spacing", &HorizontalLayoutGroup::spacing);
    s.field("controlChildSize", &HorizontalLayoutGroup::controlChildSize);
  }

 protected:
  void place(std::vector<Child>& children, const UiRect& inner) override;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;              ///< canvas units between neighbours; the first child is on top
  bool controlChildSize = false;  ///< children take the full inner width
  static void describe(Schema<VerticalLayoutGroup>& s) {
    describeGroup(s);
    s.field("spacing", &VerticalLayoutGroup::spacing);
    s.field("controlChildSize", &VerticalLayoutGroup::controlChildSize);
  }

 protected:
  void place(std::vector<Child>& children, const UiRect& inner) override;
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
template <>
struct EnumNames<GridConstraint> {
  static const std::vector<std::pair<std::string, GridConstraint>>& entries();
};

/// Fills rows from the upper left, each child sized to the cell.
class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};  ///< canvas units
  Vec2 spacing{0, 0};       ///< canvas units between columns (x) and rows (y)
  GridConstraint constraint =
      GridConstraint::Flexible;  ///< Flexible fits as many columns as the width allows
  int constraintCount = 2;       ///< columns or rows for the fixed constraints; >= 1
  static void describe(Schema<GridLayoutGroup>& s) {
    describeGroup(s);
    s.field("cellSize", &GridLayoutGroup::cellSize);
    s.field("spacing", &GridLayoutGroup::spacing);
    s.field("constraint", &GridLayoutGroup::constraint);
    s.field("constraintCount", &GridLayoutGroup::constraintCount);
  }

 protected:
  void place(std::vector<Child>& children, const UiRect& inner) override;
};

}  // namespace tp
