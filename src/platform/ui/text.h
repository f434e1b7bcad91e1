#pragma once
// Text: a line (or a few, split at '\n') of HUD text: money counters, prices, level numbers.
// Sizes are reference pixels, scaled with the canvas. DejaVu Sans comes from ui::loadFonts();
// without a window nothing is measured or drawn, the text is only kept. The fields own the truth.

#include <string>

#include "platform/scene/color.h"
#include "platform/scene/component.h"
#include "platform/scene/type_registry.h"
#include "platform/ui/ui_types.h"

namespace tp {

template <class T>
class Schema;

class Text : public Component {
 public:
  std::string text;
  float fontSize = 36;  ///< reference pixels (canvas units); > 0
  Color color;          ///< default white
  Alignment alignment = Alignment::MiddleCenter;
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;  ///< canvas units; 0 draws no outline
  bool bold = false;
  /// Texts usually sit on buttons and let the press through to them, so they take no presses
  /// unless asked to.
  bool raycastTarget = false;

  static void describe(Schema<Text>& s) {
    s.field("text", &Text::text);
    s.field("fontSize", &Text::fontSize);
    s.field("color", &Text::color);
    s.field("alignment", &Text::alignment);
    s.field("outlineColor", &Text::outlineColor);
    s.field("outlineWidth", &Text::outlineWidth);
    s.field("bold", &Text::bold);
    s.field("raycastTarget", &Text::raycastTarget);
    s.method("SetText", &Text::setText);
    s.method("SetNumber", &Text::setNumber);
    s.method("SetAlpha", &Text::setAlpha);
  }

  void setText(std::string t) { text = std::move(t); }
  /// Writes the number into the text without a temporary string (counters change every frame).
  void setNumber(int n);
  const Color& getColor() const { return color; }
  void setColor(const Color& c) { color = c; }
  void setAlpha(float a) { color.a = a; }
};

}  // namespace tp
