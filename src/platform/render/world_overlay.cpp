// World labels and bars, drawn with ImGui over the 3-D scene and under the HUD.
#include <imgui.h>

#include "platform/render/render_system.h"

namespace tp {
namespace {

ImU32 toU32(const Color& c, float alpha = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha));
}

}  // namespace

void drawWorldOverlays(const RenderFrame& frame) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  // the window's atlas: [0] built-in, [1] DejaVu Sans, [2] DejaVu Sans Bold; labels read best in bold
  ImFont* font = atlas->Fonts.Size > 2   ? atlas->Fonts[2]
                 : atlas->Fonts.Size > 1 ? atlas->Fonts[1]
                                         : ImGui::GetFont();
  for (const ScreenBar& b : frame.bars) {
    const ImVec2 lo(b.centre.x - b.pixelSize.x * 0.5f, b.centre.y - b.pixelSize.y * 0.5f);
    const ImVec2 hi(b.centre.x + b.pixelSize.x * 0.5f, b.centre.y + b.pixelSize.y * 0.5f);
    const float round = b.pixelSize.y * 0.5f;
    // Inset of the fill from the back, at least one pixel. A bar of 100 by 20 pixels gets a pad of
    // 3 and an inner width of 94, so a fill of 0.5 draws 47 pixels.
    const float pad = std::max(1.0f, b.pixelSize.y * 0.15f);
    dl->AddRectFilled(lo, hi, toU32(b.backColor), round);
    if (b.fill > 0) {
      const float w = (hi.x - lo.x - 2 * pad) * b.fill;
      dl->AddRectFilled(ImVec2(lo.x + pad, lo.y + pad), ImVec2(lo.x + pad + w, hi.y - pad),
                        toU32(b.fillColor), round - pad);
    }
  }
  for (const ScreenLabel& l : frame.labels) {
    const char* text = l.text->c_str();
    const float size = std::min(l.pixelHeight, 160.0f);
    // Measured at the capped size, to centre the text on its point; the huge width limit keeps
    // long text from being cut short.
    const ImVec2 ext = font->CalcTextSizeA(size, 1e6f, 0, text);
    const ImVec2 at(l.centre.x - ext.x * 0.5f, l.centre.y - ext.y * 0.5f);
    const float o = std::max(1.0f, size * 0.06f);
    const ImU32 rim = toU32(l.outline);
    // The rim is the same text drawn shifted by `o` pixels, 3 for a size of 50, and must come
    // before the coloured text to lie under it. The fifth copy thickens the lower right, since y
    // grows downwards.
    for (const ImVec2 d : {ImVec2(-o, 0), ImVec2(o, 0), ImVec2(0, -o), ImVec2(0, o), ImVec2(o, o)})
      dl->AddText(font, size, ImVec2(at.x + d.x, at.y + d.y), rim, text);
    dl->AddText(font, size, at, toU32(l.color), text);
  }
}

}  // namespace tp
