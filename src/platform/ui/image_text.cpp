// Registration of the two graphic widgets, Image and Text.
#include <charconv>

#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tp {

const std::vector<std::pair<std::string, ImageShape>>& EnumNames<ImageShape>::entries() {
  static const std::vector<std::pair<std::string, ImageShape>> e{{"Rect", ImageShape::Rect},
                                                                 {"RoundedRect", ImageShape::RoundedRect},
                                                                 {"Circle", ImageShape::Circle},
                                                                 {"Icon", ImageShape::Icon}};
  return e;
}

const std::vector<std::pair<std::string, FillMethod>>& EnumNames<FillMethod>::entries() {
  static const std::vector<std::pair<std::string, FillMethod>> e{{"None", FillMethod::None},
                                                                 {"Horizontal", FillMethod::Horizontal},
                                                                 {"Vertical", FillMethod::Vertical},
                                                                 {"Radial360", FillMethod::Radial360}};
  return e;
}

void Image::describe(Schema<Image>& s) {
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

void Text::describe(Schema<Text>& s) {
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

void Text::setNumber(int n) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  text.assign(buf, r.ptr);  // reuses the text's buffer
}

}  // namespace tp
