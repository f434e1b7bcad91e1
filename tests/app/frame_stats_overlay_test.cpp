// The window's frame-time overlay (F3) draws its rows into ImGui's foreground list, with or
// without frames recorded yet (a headless ImGui context: no GL behind it).
#include <gtest/gtest.h>
#include <imgui.h>

#include "app/frame_stats_overlay.h"
#include "platform/scene/frame_stats.h"

namespace tp::test {
namespace {

int overlayVertices(const FrameStats& stats) {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(540, 960);
  io.DeltaTime = 1.0f / 60;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // builds the default font, as a backend would
  ImGui::NewFrame();
  drawFrameStats(stats);
  ImGui::Render();
  const int vertices = ImGui::GetDrawData()->TotalVtxCount;
  ImGui::DestroyContext();
  return vertices;
}

TEST(FrameStatsOverlay, DrawsBeforeAndAfterTheFirstFrames) {
  FrameStats empty;
  EXPECT_GT(overlayVertices(empty), 0);
  FrameStats some;
  for (int i = 0; i < 300; ++i) {  // more than the ring holds
    some.addWorldFrame(0.002);
    some.addDraw(0.0005);
    some.frameDone(0.003);
  }
  const int withFrames = overlayVertices(some);
  EXPECT_GT(withFrames, 0);
  EXPECT_NEAR(some.recent(FrameStats::Game).p99Ms, 1.5, 1e-3);
}

}  // namespace
}  // namespace tp::test
