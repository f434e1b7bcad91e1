#pragma once
// RectTransform: where a widget sits inside its parent's rectangle. Anchors pick a point or a
// stretch of the parent rect, the pivot is the widget's own reference point, anchoredPosition
// moves the pivot from the anchors and sizeDelta is the size beyond the anchor stretch (the
// plain size for point anchors). All in canvas units, origin bottom-left. The object's local
// scale (x, y) and rotation about Z turn the widget about its pivot, and its children with it;
// sibling order is the object's child order. The fields own the truth; rects are derived.

#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_types.h"

namespace tp {

template <class T>
class Schema;
class Canvas;

/// A widget's laid-out rectangle and the map from its frame to canvas units.
struct UiFrame {
  UiRect rect;                     ///< in the parent's frame, before this widget's own scale/rotation
  Affine2 toCanvas{1.0f};          ///< maps points of `rect`'s frame (including rect) to canvas units
  const Canvas* canvas = nullptr;  ///< the root canvas, null when the widget is on no canvas
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};   ///< 0-1 of the parent rect, bottom-left anchor
  Vec2 anchorMax{0.5f, 0.5f};   ///< 0-1 of the parent rect, top-right anchor
  Vec2 pivot{0.5f, 0.5f};       ///< 0-1 of the own rect
  Vec2 anchoredPosition{0, 0};  ///< canvas units from the anchor point to the pivot
  Vec2 sizeDelta{100, 100};     ///< canvas units added to the anchor stretch
  bool ignoreLayout = false;    ///< a layout group above leaves this one out, and leaves it where it is

  static void describe(Schema<RectTransform>& s) {
    s.field("anchorMin", &RectTransform::anchorMin);
    s.field("anchorMax", &RectTransform::anchorMax);
    s.field("pivot", &RectTransform::pivot);
    s.field("anchoredPosition", &RectTransform::anchoredPosition);
    s.field("sizeDelta", &RectTransform::sizeDelta);
    s.field("ignoreLayout", &RectTransform::ignoreLayout);
    // Edges are a convenience for stretched panels; they write through to position and size.
    s.custom("offsetMin", [](RectTransform& r, const Json& j, LoadContext& ctx) {
      readJson(j, r.authoredMin_, ctx);
      r.hasAuthoredMin_ = true;
    });
    s.custom("offsetMax", [](RectTransform& r, const Json& j, LoadContext& ctx) {
      readJson(j, r.authoredMax_, ctx);
      r.hasAuthoredMax_ = true;
    });
  }
  /// Applies edge offsets authored as "offsetMin"/"offsetMax" (they depend on the pivot and size,
  /// which the loader may read later, so they wait for onCreate).
  void onCreate() override;
  /// Applies the authored edge offsets now, as onCreate will (then once only): the rectangle a
  /// widget switched off at load will have when it first shows.
  void settleAuthoredEdges();

  /// Edge offsets from the anchor corners (bottom-left and top-right), canvas units.
  Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);
  /// Stretches over the whole parent with these insets (a common full-panel setup).
  void stretch(Vec2 insetMin = Vec2(0), Vec2 insetMax = Vec2(0));

  /// This rect inside a parent rect (both in the parent's frame).
  UiRect rectIn(const UiRect& parent) const;
  /// The frame computed through the hierarchy now.
  UiFrame frame() const;
  /// The rect in the parent's frame (its size is the widget's size in canvas units).
  UiRect rect() const { return frame().rect; }
  /// The four corners in canvas units: bottom-left, bottom-right, top-right, top-left.
  void canvasCorners(Vec2 out[4]) const;
  /// The axis-aligned bounds in screen pixels of a widget on a screen canvas.
  UiRect screenRect() const;
  /// Whether a screen pixel lies inside the (possibly rotated) rect of a screen-canvas widget.
  bool containsScreenPoint(Vec2 px) const;
  /// Whether a canvas point lies inside the rect, through the widget's scale and rotation.
  static bool frameContains(const UiFrame& f, Vec2 canvasPoint);

 private:
  bool hasAuthoredMin_ = false, hasAuthoredMax_ = false;
  Vec2 authoredMin_{0}, authoredMax_{0};
};

/// The frame of any object: a root canvas gives its own extent, a RectTransform lays out inside
/// its parent's frame, and a plain object passes its parent's frame through.
UiFrame computeFrame(const SceneObject& o);
/// One step of the same walk: the frame of `o` given its parent's.
UiFrame childFrame(const SceneObject& o, const UiFrame& parent);

}  // namespace tp
