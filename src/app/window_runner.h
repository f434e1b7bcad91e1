#pragma once
// The window runner: plays a session in an SDL2 window with an OpenGL 3.3 core context. It turns the
// mouse (left button = the finger) and touches into pointer events, runs one session frame per
// display frame, draws ImGui on top, and owns the window's side of pause, focus and quit.
//
// Fonts, in the atlas order the modules rely on (the UI module's ui::loadFonts() when it is built):
//   Fonts[0] ImGui's built-in font (debug panels), Fonts[1] DejaVu Sans, Fonts[2] DejaVu Sans Bold,
//   both baked at 48 px and scaled. A missing file leaves only the built-in font.

#include <filesystem>
#include <string>

namespace tp {

class AppSession;
struct RunOptions;

/// Runs until the window closes, the game asks to quit or options.frames frames have run; each
/// way ends with session.quit(). Returns 0 then, 1 when that final save failed or for other
/// failures, 2 when no window with an OpenGL 3.3 context can be opened (no display).
int runWindow(AppSession& session, const RunOptions& options);

/// Plays the session's next frame (`dt` seconds) drawn into a `width` x `height` window of SDL's
/// offscreen video driver (software OpenGL, no display needed) and writes it to `file` as a PNG, as
/// the window would have shown it. The headless runner's last frame for --screenshot. False with a
/// message when no offscreen OpenGL 3.3 context can be made or the file cannot be written.
bool drawFrameOffscreen(AppSession& session, float dt, int width, int height,
                        const std::filesystem::path& file, std::string* error);

}  // namespace tp
