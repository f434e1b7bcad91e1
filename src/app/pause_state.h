#pragma once
// Whether the player has paused the game, and why. Esc or P pause and resume; losing the window's
// focus pauses (and the focus coming back leaves the game paused, so the player picks up where
// they choose); the pause menu's Resume resumes. While paused the game's time stands still
// (Time::timeScale 0): nothing moves, no timer runs, no fish is caught; the real clock goes on.
// The window owns this state; apply() hands it to the game's time.

namespace tp {

class PauseState {
 public:
  bool paused() const { return paused_; }
  /// The settings page of the pause menu is open (Esc then goes back to the menu).
  bool settingsOpen() const { return settings_; }

  /// Esc: back from the settings page, else pause or resume.
  void escape();
  /// P: pause or resume.
  void toggle();
  void pause();
  void resume();
  void focusLost() { pause(); }
  void openSettings(bool open);

  /// Game time follows the state: stopped while paused, the scale it had before otherwise.
  void apply();

 private:
  bool paused_ = false, settings_ = false;
  float scaleBefore_ = 1;  // Time::timeScale when the pause began
};

}  // namespace tp
