// Registration of the two graphic widgets, Image and Text.
#include <charconv>

#include "platform/scene/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tp {

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid for the rest of the run.
const std::vector<std::pair<std::string, ImageShape>>& EnumNames<ImageShape>::entries() {
  static const std::vector<std::pair<std::string, ImageShape>> e{{"Rect", ImageShape::Rect},
                                                                 {"RoundedRect", ImageShape::RoundedRect},
                                                                 {"Circle", ImageShape::Circle},
                                                                 {"Icon", ImageShape::Icon}};
  return e;
}

// These strings pair with the enum values by name, not position, so reordering the enum does not
// change what a name means.
const std::vector<std::pair<std::string, FillMethod>>& EnumNames<FillMethod>::entries() {
  static const std::vector<std::pair<std::string, FillMethod>> e{{"None", FillMethod::None},
                                                                 {"Horizontal", FillMethod::Horizontal},
                                                                 {"Vertical", FillMethod::Vertical},
                                                                 {"Radial360", FillMethod::Radial360}};
  return e;
}

// Sixteen characters are enough for a 32-bit int, whose longest form, -2147483648, takes 11.
// to_chars writes no terminator, so the end pointer it returns marks where the text stops.
void Text::setNumber(int n) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  text.assign(buf, r.ptr);  // reuses the text's buffer
}

}  // namespace tp
