#pragma once
// Colours as authored: "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] with channels in 0-1.

#include <optional>
#include <string_view>

namespace tp {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  static std::optional<Color> parseHex(std::string_view text);  ///< "#RRGGBB" or "#RRGGBBAA"
  Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  static Color lerp(const Color& x, const Color& y, float t);
  bool operator==(const Color&) const = default;
};

}  // namespace tp
