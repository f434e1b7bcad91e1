#pragma once
// PauseMenu: what the window shows while the game is paused — Resume, Settings and Quit, and a
// settings page with the frame rate (30 / 60 / unlimited), how numbers are written (short or full
// digits) and fullscreen. Mouse or finger click a line; the keys and a controller move the focus
// (up/down, W/S, the d-pad), Enter or A picks the focused line, Esc or B goes back. The menu owns
// only its focus; the pause state, the settings and the window belong to their owners, and the
// runner carries out what pick() or draw() answers.

#include "app/pause_state.h"
#include "platform/input/input.h"
#include "platform/scene/math.h"

namespace tp {

enum class PauseAction { None, Resume, Quit, CycleFrameRate, ToggleDigits, ToggleFullscreen };

/// The settings the page shows, as the runner holds them.
struct PauseSettings {
  int frameRate = 60;  ///< 30, 60 or 0 (unlimited)
  bool fullDigits = false;
  bool fullscreen = false;
};

class PauseMenu {
 public:
  /// The lines of the page on show: "Resume", "Settings", "Quit" or the settings page's four.
  static int lineCount(const PauseState& state) { return state.settingsOpen() ? 4 : 3; }
  /// A key while paused: moves the focus, or picks the focused line (Enter), or goes back (Esc:
  /// the state's own escape). Answers what the runner must do.
  PauseAction key(Key k, PauseState& state);
  /// Picks line `line` of the page on show.
  PauseAction pick(int line, PauseState& state);
  int focus() const { return focus_; }

  /// Draws the menu into the open ImGui frame (`screen` in pixels) and answers a click.
  PauseAction draw(Vec2 screen, PauseState& state, const PauseSettings& settings);

 private:
  int focus_ = 0;
};

}  // namespace tp
