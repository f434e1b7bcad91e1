#pragma once
// How fast the window draws, to spare the battery. A window nobody looks at (hidden, minimised or
// without the focus) draws at most 10 frames a second; one nobody has touched for a minute at most
// 30; any input brings the player's own rate back at once. The player's rate is the setting
// "FrameRate" (global key, int: 30, 60 or 0 for unlimited; default 60).
//
// Only drawing slows down: each frame still hands the simulation the real time that passed, and
// the world cuts that into its own fixed steps, so nothing the game computes depends on the rate.
// The pacer waits for the next frame on the window's event queue, so an input ends the wait at
// once and is played on the very next frame.

#include <string_view>

namespace tp {

struct WindowActivity {
  bool visible = true;     ///< shown and not minimised
  bool focused = true;     ///< has the keyboard focus
  double idleSeconds = 0;  ///< real seconds since the last input
};

struct FrameGovernor {
  static constexpr std::string_view FrameRateKey = "FrameRate";
  static constexpr int kBackgroundFps = 10;  ///< hidden, minimised or unfocused
  static constexpr int kIdleFps = 30;        ///< no input for kIdleAfter seconds
  static constexpr double kIdleAfter = 60;
  static constexpr int kDefaultFps = 60;

  /// The setting's rate: 30, 60 or 0 (unlimited); anything else stored reads as 60.
  static int settingFps(int stored);
  /// The most frames a second to draw now; 0: no cap (the display's vsync only).
  static int frameCap(const WindowActivity& window, int settingFps);
};

/// Spaces frames at a cap: a frame due every 1/cap seconds from the last one's start. A late frame
/// does not make the next ones come faster.
class FramePacer {
 public:
  /// A frame starts at `now` (seconds) under `cap` frames a second (0: no cap).
  void frameStarted(double now, int cap);
  /// Seconds to wait at `now` before the next frame may start; 0 when it is due.
  double waitSeconds(double now) const;

 private:
  double nextAt_ = 0;
};

}  // namespace tp
