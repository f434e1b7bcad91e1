/*
 * Turns authored hex colour text into float channels and blends two colours.
 */
#include "platform/scene/color.h"

#include <algorithm>

namespace tp {

static int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> Color::parseHex(std::string_view t) {
  if (t.empty() || t[0] != '#' || (t.size() != 7 && t.size() != 9)) return std::nullopt;
  float ch[4] = {1, 1, 1, 1};
  // Seven characters give i = 0 to 2, so alpha keeps its default 1; nine add i = 3. "#FF8000"
  // yields 255, 128 and 0, each divided by 255: 1, about 0.502 and 0.
  for (size_t i = 0; i * 2 + 1 < t.size(); ++i) {
    const int hi = hexDigit(t[1 + i * 2]), lo = hexDigit(t[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{ch[0], ch[1], ch[2], ch[3]};
}

Color Color::lerp(const Color& x, const Color& y, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

}  // namespace tp
