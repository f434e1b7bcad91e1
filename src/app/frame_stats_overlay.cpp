/*
 * Draws a fixed table of percentiles straight onto ImGui's foreground draw list, a heading and one
 * row per timed part, so an ImGui frame must already have begun.
 */
#include "app/frame_stats_overlay.h"

#include <imgui.h>

#include <cstdio>

#include "platform/scene/frame_stats.h"

namespace tp {

void drawFrameStats(const FrameStats& stats) {
  struct Row {
    const char* name;
    FrameStats::Part part;
  };
  static constexpr Row kRows[] = {{"game", FrameStats::Game},
                                  {"draw", FrameStats::Draw},
                                  {"swap", FrameStats::Swap},
                                  {"frame", FrameStats::Frame}};
  // A null font makes AddText use ImGui's current font, so an empty font list still draws.
  ImFont* font = ImGui::GetIO().Fonts->Fonts.empty() ? nullptr : ImGui::GetIO().Fonts->Fonts[0];
  const float size = 16.0f;
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const ImVec2 at(8, 8);
  // Five lines of 16 plus 8 of padding make the box 88 high: the heading and four rows.
  dl->AddRectFilled(at, ImVec2(at.x + 250, at.y + 8 + size * 5), IM_COL32(0, 0, 0, 170), 4);
  char line[96];
  std::snprintf(line, sizeof line, "ms over %d frames   p50    p99", FrameStats::kRecent);
  dl->AddText(font, size, ImVec2(at.x + 6, at.y + 4), IM_COL32(255, 255, 255, 200), line);
  for (int i = 0; i < 4; ++i) {
    const FrameStats::Recent r = stats.recent(kRows[i].part);
    std::snprintf(line, sizeof line, "%-6s %21.2f %6.2f", kRows[i].name, r.p50Ms, r.p99Ms);
    dl->AddText(font, size, ImVec2(at.x + 6, at.y + 4 + size * static_cast<float>(i + 1)),
                IM_COL32(255, 255, 255, 255), line);
  }
}

}  // namespace tp
