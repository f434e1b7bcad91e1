#pragma once
// Image: a flat shape or an icon from the icon atlas, tinted by a colour, optionally cut down to
// a fraction (fill bars, round timers). There is no art: shapes are drawn as geometry and icons
// come from the atlas rasterised at start from assets/data/icons.json. The fields own the truth;
// the UI system draws them in the window and reads raycastTarget for presses.

#include <algorithm>
#include <string>

#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_types.h"

namespace tp {

template <class T>
class Schema;

enum class ImageShape { Rect, RoundedRect, Circle, Icon };
/// How fillAmount cuts the image: None draws it whole.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<ImageShape> {
  static const std::vector<std::pair<std::string, ImageShape>>& entries();
};
template <>
struct EnumNames<FillMethod> {
  static const std::vector<std::pair<std::string, FillMethod>>& entries();
};

class Image : public Component {
 public:
  ImageShape shape = ImageShape::Rect;
  std::string icon;         ///< atlas name when shape is Icon ("gem", "lock", "fish_clown")
  Color color;              ///< tint; white keeps an icon's own colours
  float cornerRadius = 16;  ///< canvas units, RoundedRect only
  FillMethod fillMethod = FillMethod::None;
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;    ///< Radial360 only
  float fillAmount = 1.0f;      ///< 0-1, the shown fraction when fillMethod is not None
  bool raycastTarget = true;    ///< takes presses (and blocks what lies beneath)
  bool preserveAspect = false;  ///< icons keep their square shape inside a non-square rect

  static void describe(Schema<Image>& s) {
    s.field("shape", &Image::shape);
    s.field("icon", &Image::icon);
    s.field("color", &Image::color);
    s.field("cornerRadius", &Image::cornerRadius);
    s.field("fillMethod", &Image::fillMethod);
    s.field("fillOrigin", &Image::fillOrigin);
    s.field("fillClockwise", &Image::fillClockwise);
    s.field("fillAmount", &Image::fillAmount);
    s.field("raycastTarget", &Image::raycastTarget);
    s.field("preserveAspect", &Image::preserveAspect);
    s.method("SetFillAmount", &Image::setFillAmount);
    s.method("SetAlpha", &Image::setAlpha);
    s.method("SetIcon", &Image::setIcon);
  }

  // Plain accessors so animation tracks ("image fill", "colour") can bind to them.
  float getFillAmount() const { return fillAmount; }
  void setFillAmount(float f) { fillAmount = std::clamp(f, 0.0f, 1.0f); }
  const Color& getColor() const { return color; }
  void setColor(const Color& c) { color = c; }
  void setAlpha(float a) { color.a = a; }
  void setIcon(std::string name) {
    icon = std::move(name);
    shape = ImageShape::Icon;
  }
};

}  // namespace tp
