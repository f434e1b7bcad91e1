/*
 * Carries the window's size and fullscreen flag between SDL and the global preferences, checking
 * the size both when reading and when writing.
 */
#include "app/window_memory.h"

#include <SDL.h>

#include "platform/prefs/prefs_store.h"

namespace tp {

namespace {
bool sane(int v) {
  return v >= 64 && v <= 8192;
}
}  // namespace

WindowMemory WindowMemory::load(WindowMemory fallback) {
  WindowMemory m = fallback;
  const int w = Prefs::getInt(WidthKey, 0), h = Prefs::getInt(HeightKey, 0);
  // Width and height are taken together or not at all, so a stored value never mixes with the
  // fallback's.
  if (sane(w) && sane(h)) {
    m.width = w;
    m.height = h;
  }
  m.fullscreen = Prefs::getInt(FullscreenKey, fallback.fullscreen ? 1 : 0) == 1;
  return m;
}

WindowMemory WindowMemory::fromWindow(SDL_Window* window) {
  WindowMemory m;
  m.fullscreen = SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_GetWindowSize(window, &m.width, &m.height);
  return m;
}

void WindowMemory::store() const {
  Prefs::setInt(FullscreenKey, fullscreen ? 1 : 0);
  // Returning here leaves the earlier windowed size in the store.
  if (fullscreen || !sane(width) || !sane(height)) return;
  Prefs::setInt(WidthKey, width);
  Prefs::setInt(HeightKey, height);
}

}  // namespace tp
