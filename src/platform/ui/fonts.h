#pragma once
// The HUD fonts: DejaVu Sans and DejaVu Sans Bold put into the Dear ImGui font atlas. The window
// runner calls ui::loadFonts() right after creating the ImGui context, before the first frame;
// without the font files ImGui's own font stands in (and bold is drawn twice, slightly offset).

struct ImFont;

namespace tp::ui {

/// Pixel size the fonts are baked at; texts of other sizes are scaled from it.
inline constexpr float kFontBakeSize = 48.0f;

/// Loads the fonts into the current ImGui context's atlas. False when the fallback was used.
bool loadFonts();
/// The fonts to draw with (null before loadFonts or without an ImGui context).
ImFont* regularFont();
ImFont* boldFont();  ///< null when no bold face was found

}  // namespace tp::ui
