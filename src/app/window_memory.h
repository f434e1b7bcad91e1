#pragma once
// WindowMemory: the window as the player left it — its size and whether it was fullscreen — kept
// in the global keys "WindowWidth", "WindowHeight" (ints, pixels, 64 to 8192) and "Fullscreen"
// (int 1/0). The next window opens the same way unless --window names a size. A fullscreen window
// keeps the size it had before, so leaving fullscreen later gives the player's own size back.

#include <string_view>

struct SDL_Window;

namespace tp {

struct WindowMemory {
  static constexpr std::string_view WidthKey = "WindowWidth";
  static constexpr std::string_view HeightKey = "WindowHeight";
  static constexpr std::string_view FullscreenKey = "Fullscreen";

  int width = 540, height = 960;
  bool fullscreen = false;

  /// What the store remembers; `fallback`'s size where nothing sound is stored (a size out of
  /// 64-8192, or only one of the two).
  static WindowMemory load(WindowMemory fallback);
  /// The window as it is now (its size only counts when it is not fullscreen).
  static WindowMemory fromWindow(SDL_Window* window);
  /// Writes the keys: the fullscreen flag always, the size only for a window that is not fullscreen.
  void store() const;
};

}  // namespace tp
