#pragma once
// The frame-time overlay of the window (F3): the game's work, drawing and the buffer swap as the
// median and the 99th percentile of the last few seconds, in the top-left corner over everything.

namespace tp {

class FrameStats;

/// Adds the overlay to the current ImGui frame.
void drawFrameStats(const FrameStats& stats);

}  // namespace tp
