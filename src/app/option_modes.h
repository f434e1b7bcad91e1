#pragma once
// Which of tidepool's options can take effect in which way of running it. An option given where it
// can do nothing (a screenshot from a run that draws nothing, a frame count for a balance run that
// lasts minutes, a window size without a window) is refused with why and what to do instead, so
// that a run never quietly ignores what it was asked.

#include <optional>
#include <string>
#include <vector>

namespace tp {

enum class RunMode {
  Window,      ///< the game in a window (a display was found and --headless not asked)
  Headless,    ///< the game without a window: asked, or no display
  Sim,         ///< `tidepool sim`, the balance run
  Prefs,       ///< `tidepool prefs …`
  SceneCheck,  ///< `tidepool scene check …`
};

struct OptionRefusal {
  std::string option;  ///< as typed, "--screenshot"
  std::string why;     ///< why it cannot take effect here, and what would
};

/// The game's options whose effect depends on the mode, as typed ("--frames"); the rest (such as
/// --log-level) work everywhere.
const std::vector<std::string>& modalOptions();

/// The first of `given` (options typed, from modalOptions) that cannot take effect in `mode`;
/// `noDisplay` says a window run went headless for want of a display.
std::optional<OptionRefusal> refusedOption(RunMode mode, const std::vector<std::string>& given,
                                           bool noDisplay = false);

}  // namespace tp
