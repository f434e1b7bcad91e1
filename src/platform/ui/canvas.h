#pragma once
// Canvas: the root of a tree of widgets. A screen canvas covers the screen and is scaled from the
// reference resolution the HUD was authored at; a world canvas is a flat board of `worldSize`
// metres centred on its object (price labels over areas, level numbers) that the UI system draws
// facing the camera. The canvas owns only its settings; the UI system derives everything else.

#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_types.h"

namespace tp {

template <class T>
class Schema;

enum class CanvasMode { Screen, World };
template <>
struct EnumNames<CanvasMode> {
  static const std::vector<std::pair<std::string, CanvasMode>>& entries();
};

/// How a screen canvas scales from its reference resolution.
enum class CanvasScaling {
  Fit,                 ///< the whole reference stays on screen: the smaller of width and height ratios
  MatchWidthOrHeight,  ///< blends the width and height ratios by matchWidthOrHeight
};
template <>
struct EnumNames<CanvasScaling> {
  static const std::vector<std::pair<std::string, CanvasScaling>>& entries();
};

class Canvas : public Component {
 public:
  CanvasMode mode = CanvasMode::Screen;
  Vec2 referenceResolution{1080, 1920};  ///< pixels the HUD was authored at (portrait phone)
  /// Fit (the default) keeps a portrait phone scaled by width and a landscape window by height,
  /// so the HUD authored for 1080x1920 never runs off or over the screen.
  CanvasScaling scaling = CanvasScaling::Fit;
  float matchWidthOrHeight = 0.0f;  ///< MatchWidthOrHeight only: 0 scales by width, 1 by height; 0-1
  int sortingOrder = 0;             ///< higher draws on top and is hit first
  /// A canvas inside another one keeps the outer canvas's scale; with this set it is drawn (and
  /// hit) in its own sorting layer `sortingOrder` instead of in its place in the hierarchy.
  bool overrideSorting = false;
  Vec2 worldSize{2, 1};       ///< metres, world canvases only (times the object's scale)
  float unitsPerMetre = 100;  ///< canvas units per metre, world canvases only; > 0
  /// World canvases only: drawn just below any HUD band (HudBand) it would run under, so the
  /// board stays readable (price labels of pads).
  bool clearOfHud = false;

  static void describe(Schema<Canvas>& s) {
    s.field("mode", &Canvas::mode);
    s.field("referenceResolution", &Canvas::referenceResolution);
    s.field("scaling", &Canvas::scaling);
    s.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    s.field("sortingOrder", &Canvas::sortingOrder);
    s.field("overrideSorting", &Canvas::overrideSorting);
    s.field("worldSize", &Canvas::worldSize);
    s.field("unitsPerMetre", &Canvas::unitsPerMetre);
    s.field("clearOfHud", &Canvas::clearOfHud);
  }

  /// Screen pixels per canvas unit of a screen canvas at the current Input::screenSize()
  /// (0.5 at 540x960 against 1080x1920). A nested canvas reports its root's; world canvases 1.
  float scaleFactor() const;
  /// Pixels per reference unit that fit all of `reference` on `screen` (both in pixels, > 0):
  /// the scale of a Fit canvas, also used by HUD drawing that has no canvas (toasts).
  static float fitScale(Vec2 screen, Vec2 reference = {1080, 1920});
  /// The canvas's own extent in canvas units: the screen divided by the scale, or worldSize
  /// times unitsPerMetre.
  Vec2 size() const;
  /// No Canvas above this one.
  bool isRoot() const;
  /// The outermost canvas this one sits in (itself for a root).
  const Canvas& root() const;
  /// The order this canvas sorts by: its own when root or overriding, else its parent's.
  int effectiveSortingOrder() const;

  void onEnable() override;
  void onDisable() override;
  /// Every enabled canvas on an active object, of every world, in the order they came alive.
  static const std::vector<Canvas*>& live() { return live_; }

 private:
  static inline std::vector<Canvas*> live_;
};

}  // namespace tp
