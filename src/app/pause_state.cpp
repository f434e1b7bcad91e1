/*
 * Switches between paused and running, keeping Time::timeScale in step: the scale is saved on
 * pausing and put back on resuming.
 */
#include "app/pause_state.h"

#include "platform/time/time.h"

namespace tp {

void PauseState::escape() {
  if (settings_)
    settings_ = false;
  else
    toggle();
}

void PauseState::toggle() {
  if (paused_)
    resume();
  else
    pause();
}

void PauseState::pause() {
  // A second pause would save the stopped 0 as the scale to restore.
  if (paused_) return;
  paused_ = true;
  scaleBefore_ = Time::timeScale;
  apply();
}

void PauseState::resume() {
  if (!paused_) return;
  paused_ = false;
  settings_ = false;
  apply();
}

void PauseState::openSettings(bool open) {
  settings_ = paused_ && open;
}

void PauseState::apply() {
  Time::timeScale = paused_ ? 0.0f : scaleBefore_;
}

}  // namespace tp
